// One instance of a proxy style per application, over the application's
// current style: made when first asked for, made anew when the application's
// style has changed since, and owned by the application. Controls that share
// a look (the trackbars, the command menus) share its instance.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace afx {

template <class ProxyStyle>
ProxyStyle* SharedProxyStyle()
{
    static QPointer<ProxyStyle> shared;
    const QString name = QApplication::style()->name();
    if (shared && shared->baseStyle()->name().compare(name, Qt::CaseInsensitive) == 0)
        return shared;
    QStyle* base = QStyleFactory::create(name);
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    shared = new ProxyStyle(base);
    shared->setParent(qApp);
    return shared;
}

} // namespace afx
