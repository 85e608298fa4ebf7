#include "desktop/ApplicationHintPause.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace vexa {

namespace {

// The application's style, with its own pause before a hint.
class THintPauseStyle : public QProxyStyle {
public:
    THintPauseStyle(const QString& base, int pause) : QProxyStyle(base), pause_(pause) {}

    void SetPause(int pause) { pause_ = pause; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int pause_;
};

QPointer<QStyle> InstalledStyle;

} // namespace

void SetApplicationHintPause(int milliseconds)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (InstalledStyle && InstalledStyle == QApplication::style()) {
        static_cast<THintPauseStyle*>(InstalledStyle.data())->SetPause(milliseconds);
        return;
    }
    // The proxy makes its own copy of the style by name: the application frees its old style.
    auto* style = new THintPauseStyle(QApplication::style()->name(), milliseconds);
    InstalledStyle = style;
    QApplication::setStyle(style);
}

} // namespace vexa
