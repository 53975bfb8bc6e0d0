#include "dialogbuilder.h"

#include "groupframe.h"
#include "pixelart.h"

#include "afx/cmdtarget.h"
#include "afx/styles.h"
#include "trackbar.h"
#include "trackbarstyle.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace afx {

DialogBaseUnits DialogBaseUnits::Of(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int total = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(total / 26 + 1) / 2, metrics.height()};
}

// "MS Sans Serif" (and the "MS Shell Dlg" aliases that stand for it, or no
// font at all) is a Windows bitmap font; here it becomes the desktop's
// generic sans-serif family (DejaVu Sans on a stock Debian, whose 8 point
// gives base units of 7 x 13 against Windows' 6 x 13) at the template's
// point size. Any other family is asked for by name, falling back to
// sans-serif as well.
QFont DialogFont(const DialogTemplate& dialog)
{
    static constexpr std::array<std::string_view, 4> kWindowsDialogFamilies = {"MS Sans Serif", "MS Shell Dlg",
                                                                               "MS Shell Dlg 2", ""};
    const bool isWindowsDialogFont = std::find(kWindowsDialogFamilies.begin(), kWindowsDialogFamilies.end(),
                                               dialog.fontName) != kWindowsDialogFamilies.end();
    QFont font(isWindowsDialogFont ? QStringLiteral("Sans Serif") : QString::fromStdString(dialog.fontName),
               dialog.fontPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

namespace {

// The icon image a control shows: the largest of the icon's sizes.
QPixmap IconPixmap(UINT iconId)
{
    const IconResource* icon = FindIcon(iconId);
    if (!icon || icon->images.empty())
        return {};
    const PixelArt* largest = &icon->images.front();
    for (const PixelArt& image : icon->images)
        if (image.width * image.height > largest->width * largest->height)
            largest = &image;
    return QPixmap::fromImage(PixelArtImage(*largest));
}

// A '&' mnemonic in static text: "&&" is a literal ampersand, any other '&'
// marks the next letter.
QString WithoutMnemonic(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return QString::fromStdString(plain);
}

bool HasMnemonic(const std::string& text)
{
    return text.find('&') != std::string::npos;
}

// A push button that Enter presses while it has the focus, as the dialog
// manager does in any form (Qt does so only inside a dialog); Space presses
// it as before.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
            isEnabled()) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Statics, group boxes and icons let the mouse through to what lies behind
// them, as they do in a dialog, and never take the focus.
void MakeDecoration(QWidget* widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
}

QWidget* CreateControl(QWidget* parent, const DialogItem& item, const ControlEvents& events)
{
    const QString text = QString::fromStdString(item.text);
    const int id = item.id;
    switch (item.kind) {
    case DialogControl::PushButton:
    case DialogControl::DefPushButton: {
        auto* button = new PushButton(text, parent);
        button->setDefault(item.kind == DialogControl::DefPushButton);
        QObject::connect(button, &QPushButton::clicked, button, [events, id] {
            if (events.clicked)
                events.clicked(id);
        });
        return button;
    }
    case DialogControl::AutoCheckBox: {
        auto* checkBox = new QCheckBox(text, parent);
        checkBox->setStyle(TrackbarStyle::Shared());
        QObject::connect(checkBox, &QCheckBox::clicked, checkBox, [events, id] {
            if (events.clicked)
                events.clicked(id);
        });
        return checkBox;
    }
    case DialogControl::Trackbar: {
        auto* trackbar = new Trackbar(item.style, parent);
        QObject::connect(trackbar, &Trackbar::releasedCapture, trackbar, [events, id] {
            if (events.notify)
                events.notify(id, NM_RELEASEDCAPTURE);
        });
        return trackbar;
    }
    case DialogControl::LText: {
        // SS_NOPREFIX shows '&' as it is; otherwise the mnemonic is kept for
        // a buddy (set once every control exists) or dropped.
        const bool literal = (item.style & SS_NOPREFIX) || !HasMnemonic(item.text);
        auto* label = new QLabel(literal ? text : WithoutMnemonic(item.text), parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        MakeDecoration(label);
        return label;
    }
    case DialogControl::GroupBox: {
        auto* groupBox = new afx::GroupFrame(text, parent);
        MakeDecoration(groupBox);
        return groupBox;
    }
    case DialogControl::Icon: {
        auto* icon = new QLabel(parent);
        icon->setPixmap(IconPixmap(item.iconId));
        icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        MakeDecoration(icon);
        return icon;
    }
    }
    return nullptr;
}

bool TakesFocus(DialogControl kind)
{
    return kind != DialogControl::LText && kind != DialogControl::GroupBox && kind != DialogControl::Icon;
}

// A static's mnemonic moves the focus to the next tab stop after it.
void SetMnemonicBuddies(const DialogTemplate& dialog, const std::vector<QWidget*>& controls)
{
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const DialogItem& item = dialog.items[i];
        if (item.kind != DialogControl::LText || (item.style & SS_NOPREFIX) || !HasMnemonic(item.text))
            continue;
        for (std::size_t next = i + 1; next < dialog.items.size(); ++next) {
            if (dialog.items[next].style & WS_TABSTOP) {
                auto* label = static_cast<QLabel*>(controls[i]);
                label->setText(QString::fromStdString(item.text));
                label->setBuddy(controls[next]);
                break;
            }
        }
    }
}

} // namespace

// Controls are placed at their template rectangles exactly, each coordinate
// converted on its own, and stacked as a dialog stacks them: the first
// control on top, group boxes at the bottom so that they are drawn behind
// the controls they frame. Creation order is Qt's focus chain, so the tab
// order is the resource order.
QSize BuildDialogControls(QWidget* parent, const DialogTemplate& dialog, const ControlEvents& events)
{
    parent->setFont(DialogFont(dialog));
    const DialogBaseUnits units = DialogBaseUnits::Of(parent->font());

    std::vector<QWidget*> controls;
    std::vector<QWidget*> groupBoxes;
    for (const DialogItem& item : dialog.items) {
        QWidget* control = CreateControl(parent, item, events);
        control->setProperty(kControlIdProperty, item.id);
        control->setGeometry(units.ToPixelsX(item.x), units.ToPixelsY(item.y), units.ToPixelsX(item.cx),
                             units.ToPixelsY(item.cy));
        if (TakesFocus(item.kind))
            control->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        control->lower();
        if (item.kind == DialogControl::GroupBox)
            groupBoxes.push_back(control);
        controls.push_back(control);
    }
    for (QWidget* groupBox : groupBoxes)
        groupBox->lower();
    SetMnemonicBuddies(dialog, controls);
    return {units.ToPixelsX(dialog.cx), units.ToPixelsY(dialog.cy)};
}

namespace {

QWidget* FindControlIn(const QWidget* parent, int id)
{
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const QVariant childId = child->property(kControlIdProperty);
        if (childId.isValid() && childId.toInt() == id)
            return child;
    }
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        if (QWidget* found = FindControlIn(child, id))
            return found;
    }
    return nullptr;
}

} // namespace

// Controls are normally the parent's own children; a form wrapped in a
// container is searched as well, but never another window (a dialog owned by
// this one).
QWidget* FindControl(const QWidget* parent, int id)
{
    return parent ? FindControlIn(parent, id) : nullptr;
}

} // namespace afx
