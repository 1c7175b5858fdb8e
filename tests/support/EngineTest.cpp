/*
 * Sets up a browser control on the real engine for each test and lets a suite run under a
 * temporary home folder. SetUp builds the factory, the host window and a control that fills it,
 * then waits until the window is exposed. TearDown destroys the host before the factory.
 * UseOwnHome and LeaveOwnHome must come in pairs: the first saves HOME and points it at a new
 * folder, the second restores HOME and deletes that folder.
 */
#include "support/EngineTest.h"

#include "support/Eventually.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

QVariant RunScript(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // The lambda is needed because ASSERT macros return from their function, which must be void;
    // on a timeout the test fails and an invalid QVariant is returned.
    [&] { ASSERT_EVENTUALLY(done, timeoutMs); }();
    return result;
}

void EngineTest::SetUp()
{
    factory = std::make_unique<WebEngineBrowserFactory>(messages);
    host = std::make_unique<QWidget>();
    host->resize(m_size);
    control = factory->Create(host.get());
    control->widget()->setGeometry(QRect(QPoint(), m_size));
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
}

void EngineTest::TearDown()
{
    host.reset();
    factory.reset();
}

void EngineTest::UseOwnHome()
{
    s_home = new QTemporaryDir;
    s_oldHome = qgetenv("HOME");
    qputenv("HOME", s_home->path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
}

void EngineTest::LeaveOwnHome()
{
    qputenv("HOME", s_oldHome);
    // The engine may still be finishing writes into its profile there; try a
    // few times rather than race it.
    s_home->setAutoRemove(false);
    QDir home(s_home->path());
    // Up to 40 tries, 50 ms apart (about two seconds); after that the folder stays.
    for (int attempt = 0; attempt < 40 && !home.removeRecursively(); ++attempt)
        QTest::qWait(50);
    delete s_home;
    s_home = nullptr;
}

QString EngineTest::OwnHome()
{
    return s_home ? s_home->path() : QString();
}
