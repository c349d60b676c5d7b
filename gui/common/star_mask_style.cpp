#include "gui/common/star_mask_style.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

class StarMaskStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void MakeStarPasswordField(QLineEdit& edit) {
    // The style belongs to the field, which setStyle does not arrange by itself.
    auto* style = new StarMaskStyle;
    style->setParent(&edit);
    edit.setEchoMode(QLineEdit::Password);
    edit.setStyle(style);
}
