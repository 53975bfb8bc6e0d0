/*
 * Shows the wait cursor while an object lives; Qt stacks override cursors, so nested objects work.
 */
#include "afx/waitcursor.h"

#include "displayflush.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    afx::FlushDisplay();
}

CWaitCursor::~CWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
    afx::FlushDisplay();
}
