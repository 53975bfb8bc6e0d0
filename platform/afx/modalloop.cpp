#include "modalloop.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

int& ModalDepth()
{
    static int depth = 0;
    return depth;
}

QWidget* ActiveModalWidget()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeModalWidget() : nullptr;
}

} // namespace

afx::ModalLoopScope::ModalLoopScope()
{
    ++ModalDepth();
}

afx::ModalLoopScope::~ModalLoopScope()
{
    --ModalDepth();
}

bool afx::InModalLoop()
{
    return ModalDepth() > 0 || ActiveModalWidget() != nullptr;
}

void afx::CloseModalWidgets()
{
    // Each one closed shows the next one down; one that refuses to close
    // ends the walk rather than looping on it.
    QPointer<QWidget> previous;
    while (QWidget* widget = ActiveModalWidget()) {
        if (widget == previous)
            break;
        previous = widget;
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        else
            widget->close();
    }
}
