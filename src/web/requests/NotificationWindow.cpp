/*
 * Shows each notification a profile's pages raise in a small tool window, stacked down the right
 * edge of the primary screen. Present is the profile's presenter: it hands a notification to a
 * visible window whose notification matches it, or makes a new window. Show takes ownership of the
 * notification, fills the labels and tells the engine it is on screen. A window closes, and so
 * deletes itself, on a click, on Close, after kShownMs, or when the page closes its notification.
 */
#include "web/requests/NotificationWindow.h"

#include "runtime/Look.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineNotification>
#include <QWebEngineProfile>

namespace {
constexpr double kTextPoints = 9;
constexpr int kWidth = 360;
constexpr int kMargin = 12;
// Long enough to read a few lines.
constexpr int kShownMs = 20000;

QLabel* PlainLabel(QWidget* parent, bool bold)
{
    auto* label = new QLabel(parent);
    // A page's words are shown as they are, never as markup of the program's.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Look::font(kTextPoints, bold));
    Look::setTextColor(label, Look::highlightText());
    return label;
}

// Hidden windows are left out, so a closing window is neither reused by Present nor stacked
// against by PlaceBelowOthers.
QList<NotificationWindow*> OpenWindows()
{
    QList<NotificationWindow*> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<NotificationWindow*>(widget); window && window->isVisible())
            open.append(window);
    return open;
}
}  // namespace

NotificationWindow::NotificationWindow(std::unique_ptr<QWebEngineNotification> notification)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_title(PlainLabel(this, true)), m_message(PlainLabel(this, false))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    Look::setColors(this, Look::panel(), Look::highlightText());
    setFixedWidth(kWidth);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFont(Look::font(kTextPoints));
    connect(close, &QPushButton::clicked, this, &NotificationWindow::OnCloseClicked);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // With this window as context, the timer is dropped if the window is deleted first.
    QTimer::singleShot(kShownMs, this, &QWidget::close);
    Show(std::move(notification));
    // Placed before show() so the window does not appear first at a default spot and then jump.
    PlaceBelowOthers();
    show();
}

NotificationWindow::~NotificationWindow() = default;

void NotificationWindow::PresentFor(QWebEngineProfile* profile)
{
    profile->setNotificationPresenter(&NotificationWindow::Present);
}

void NotificationWindow::CloseAll()
{
    // Deleted at once rather than closed, because WA_DeleteOnClose would only defer the deletion
    // past the profile's.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<NotificationWindow*>(widget))
            delete window;
}

void NotificationWindow::Present(std::unique_ptr<QWebEngineNotification> notification)
{
    for (NotificationWindow* window : OpenWindows()) {
        // The matching window keeps its place on the screen and shows the newer text.
        if (window->m_notification && window->m_notification->matches(notification.get())) {
            window->Show(std::move(notification));
            return;
        }
    }
    new NotificationWindow(std::move(notification));
}

void NotificationWindow::Show(std::unique_ptr<QWebEngineNotification> notification)
{
    // Without this, a later closed signal from the replaced notification would close the window
    // now showing its successor.
    if (m_notification)
        m_notification->disconnect(this);
    m_notification = std::move(notification);
    const QString host = m_notification->origin().host();
    setWindowTitle(QStringLiteral("Notification - %1").arg(host));
    setAccessibleName(windowTitle());
    m_title->setText(QStringLiteral("%1: %2").arg(host, m_notification->title()));
    m_message->setText(m_notification->message());
    // An empty message hides its label so no blank line is left under the title.
    m_message->setVisible(!m_notification->message().isEmpty());
    connect(m_notification.get(), &QWebEngineNotification::closed, this, &QWidget::close);
    m_notification->show();
}

void NotificationWindow::PlaceBelowOthers()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // adjustSize first, so width() and the height used by later windows reflect the filled labels.
    adjustSize();
    const QRect area = screen->availableGeometry();
    // Example: area top 0 and another window's frame bottom at 100 give top 112; with area.right()
    // at 1919, x is 1919 - 12 - 360 = 1547.
    int top = area.top() + kMargin;
    for (const NotificationWindow* other : OpenWindows())
        if (other != this)
            top = qMax(top, other->frameGeometry().bottom() + kMargin);
    move(area.right() - kMargin - width(), top);
}

void NotificationWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_notification)
        m_notification->click();
    close();
}

void NotificationWindow::OnCloseClicked()
{
    // Tells the page that the user dismissed the notification, unlike a click on the text, which
    // reports a click.
    if (m_notification)
        m_notification->close();
    close();
}
