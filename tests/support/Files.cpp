/*
 * Test file helpers, plus a scope guard that clears root's permission-bypass capabilities on Linux
 * while it lives and restores them when it is destroyed. On other systems the guard does nothing
 * and ok() is always true.
 */
#include "support/Files.h"

#include <QFile>
#include <gtest/gtest.h>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // The marker makes a missing file differ from an empty one in comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

#ifdef __linux__
namespace {

bool setFileOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // Version 3 uses two data words; only the first (capabilities 0 to 31) is changed, since all
    // three bits lie there.
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    // Turning on raises only bits the permitted set holds; turning off clears all three.
    data[0].effective = on ? (data[0].effective | (mask & data[0].permitted)) : (data[0].effective & ~mask);
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

// Capabilities are dropped only for effective uid 0; otherwise m_dropped stays false and the
// destructor restores nothing.
WithoutFileOverride::WithoutFileOverride() : m_dropped(geteuid() == 0 && setFileOverride(false)) {}

WithoutFileOverride::~WithoutFileOverride()
{
    if (m_dropped)
        setFileOverride(true);
}

bool WithoutFileOverride::ok() const
{
    return geteuid() != 0 || m_dropped;
}
#else
WithoutFileOverride::WithoutFileOverride() = default;
WithoutFileOverride::~WithoutFileOverride() = default;
bool WithoutFileOverride::ok() const
{
    return true;
}
#endif
