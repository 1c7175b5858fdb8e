#pragma once

#include <QByteArray>
#include <QString>

// Bytes of a file as the disk holds them; "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes a file whole (the test fails if it cannot).
void putFile(const QString& path, const QByteArray& bytes);

// Root passes every permission check. While one of these lives the process
// gives up that privilege, and takes it back when it goes, so a test meets a
// folder that refuses writes as a user would.
class WithoutFileOverride {
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;
    // False when the process runs as root and could not give the privilege up.
    bool ok() const;

private:
    bool m_dropped = false;
};
