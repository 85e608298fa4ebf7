/*
 * Builds the splash as a fixed-size frameless window whose whole client area is one painted
 * picture widget that carries the labels and the check box. Nothing here closes it: the picture
 * click, the repeating timer and the modal-window filter all go through Image1Click, which only
 * calls the close request the owner set. The check box is written to the store on every hide,
 * including the one the destructor forces.
 */
#include "desktop/SplashForm.h"

#include "desktop/FormHelpers.h"
#include "desktop/SplashPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <utility>

namespace vexa {

namespace {

// The key as QSettings writes it, group "Splash" and value "DontShow"; hideEvent and
// SplashDontShow must use this same string.
const QString DontShowKey = QStringLiteral("Splash/DontShow");

// The picture, which also takes the clicks that close the splash.
class TSplashImage : public QWidget {
public:
    TSplashImage(QWidget* parent, std::function<void()> onClick) : QWidget(parent), onClick_(std::move(onClick)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintSplashPicture(painter, rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

QLabel* WhiteLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    // Clicks on a label fall through to the picture beneath, so the whole picture asks to close
    // the splash.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TSplashForm::TSplashForm(const QString& title, const QString& versionLine, QSettings& store, bool stayOnTop,
                         QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | (stayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget)),
      store_(store)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(title);
    setFixedSize(ClientWidth, ClientHeight);
    QFont formFont = font();
    formFont.setFamily(MessageFont().family());
    setFont(formFont);

    image1_ = new TSplashImage(this, [this] { Image1Click(); });
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(0, 0, ClientWidth, ClientHeight);

    lblSWName_ = WhiteLabel(image1_, title, 45, 165);
    lblSWName_->setObjectName(QStringLiteral("lblSWName"));
    QFont titleFont = lblSWName_->font();
    titleFont.setPixelSize(35);
    titleFont.setBold(true);
    lblSWName_->setFont(titleFont);
    // Sized again after the larger font, since WhiteLabel sized it for the default font.
    lblSWName_->adjustSize();

    lblVersion_ = WhiteLabel(image1_, versionLine, 45, 220);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));

    cbDontShow_ = new QCheckBox(QStringLiteral("Don't show again"), image1_);
    cbDontShow_->setObjectName(QStringLiteral("cbDontShow"));
    // The box fills its own white background so it stays readable over the picture.
    cbDontShow_->setAutoFillBackground(true);
    QPalette boxPalette = cbDontShow_->palette();
    boxPalette.setColor(QPalette::Window, Qt::white);
    boxPalette.setColor(QPalette::WindowText, Qt::black);
    cbDontShow_->setPalette(boxPalette);
    cbDontShow_->move(10, 325);
    cbDontShow_->adjustSize();

    timer1_ = new QTimer(this);
    timer1_->setInterval(TimerInterval);
    connect(timer1_, &QTimer::timeout, this, &TSplashForm::Image1Click);
    // The timer repeats every TimerInterval until the window is freed, so the close request may be
    // called more than once.
    timer1_->start();

    // Watches for boxes and dialogs of the start-up (a stay-on-top window would
    // hide them).
    qApp->installEventFilter(this);
}

TSplashForm::~TSplashForm()
{
    // Freeing hides the window first, so the choice is stored.
    if (isVisible())
        hide();
}

void TSplashForm::Image1Click()
{
    if (closeRequest_)
        closeRequest_();
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event)
{
    // Any window of the application shown modally triggers this, not only children of the splash;
    // a modal window shown while the splash is already hidden changes nothing.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal() && isVisible()) {
            // Hidden before the request, so the question is not covered even while the close
            // request is only posted.
            hide();
            Image1Click();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSplashForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    store_.setValue(DontShowKey, cbDontShow_->isChecked());
}

bool SplashDontShow(QSettings& store)
{
    return store.value(DontShowKey, false).toBool();
}

} // namespace vexa
