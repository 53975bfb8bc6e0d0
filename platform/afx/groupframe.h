// A dialog's group box: an etched frame whose top edge runs through the
// middle of its caption, drawn behind the controls it groups. It keeps
// QGroupBox's title so that window text works on it as on any control.
#pragma once

#include <QGroupBox>

namespace afx {

class GroupFrame : public QGroupBox {
public:
    GroupFrame(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace afx
