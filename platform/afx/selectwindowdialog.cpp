/*
 * Lets the user pick one MDI window from a modal list of titles. Titles, guarded pointers and the
 * caller's vector share one order, so a row number is all that links the chosen line to its
 * window. The titles are a snapshot, and the guarded pointers show whether the chosen window still
 * exists once the box ends.
 */
#include "selectwindowdialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows of the list in view at once, and its width in average characters.
constexpr int kVisibleRows = 10;
constexpr int kWidthInCharacters = 40;

QStringList TitlesOf(const std::vector<QMdiSubWindow*>& windows)
{
    QStringList titles;
    titles.reserve(static_cast<qsizetype>(windows.size()));
    for (const QMdiSubWindow* subWindow : windows)
        titles.push_back(subWindow->windowTitle());
    return titles;
}

} // namespace

QMdiSubWindow* afx::ChooseWindow(QWidget* owner, const std::vector<QMdiSubWindow*>& windows, QMdiSubWindow* selected)
{
    if (windows.empty())
        return nullptr;
    // Taken before exec, whose event loop can let a window be destroyed; its QPointer then turns
    // null while the other rows keep their numbers.
    const std::vector<QPointer<QMdiSubWindow>> listed(windows.begin(), windows.end());

    // CustomizeWindowHint drops the default title-bar hints, so the ones wanted are named one by
    // one.
    QDialog dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QStringLiteral("Select Window"));
    dialog.setObjectName(QStringLiteral("afxSelectWindow"));

    // The titles as they are now: one model row each, of one height, so
    // that thousands of windows list at once.
    QStringListModel model(TitlesOf(windows));
    auto* list = new QListView(&dialog);
    list->setObjectName(QStringLiteral("afxWindowList"));
    list->setAccessibleName(QStringLiteral("Windows"));
    list->setModel(&model);
    list->setUniformItemSizes(true);
    // QStringListModel items are editable, so a double click could otherwise open an editor on the
    // title.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const int rowHeight = list->fontMetrics().height() + 4;
    // With a font 16 pixels high a row counts as 20, so ten rows need 200 plus the frame at top
    // and bottom.
    list->setMinimumSize(list->fontMetrics().averageCharWidth() * kWidthInCharacters,
                         rowHeight * kVisibleRows + 2 * list->frameWidth());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListView::doubleClicked, &dialog, &QDialog::accept);
    // Enter in the list reaches the dialog, whose default button is OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);

    const auto found = std::find(windows.begin(), windows.end(), selected);
    // Row 0 is there to fall back on because an empty vector has returned already.
    const int row = found == windows.end() ? 0 : static_cast<int>(found - windows.begin());
    list->setCurrentIndex(model.index(row));
    list->scrollTo(model.index(row), QAbstractItemView::PositionAtCenter);
    list->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const QModelIndex chosen = list->currentIndex();
    return chosen.isValid() ? listed[static_cast<std::size_t>(chosen.row())].data() : nullptr;
}
