/*
 * Asks for a file to open, through the installed handler if there is one and otherwise through
 * Qt's own dialog. Handler() holds the one replacement that both public functions share.
 */
#include "filedialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace {

afx::OpenFileDialogHandler& Handler()
{
    static afx::OpenFileDialogHandler handler;
    return handler;
}

bool MatchesEverything(const QString& filter)
{
    // Only the exact text counts: "All Files (*.*)" matches, "Sounds (*.wav *.*)" does not.
    return filter.contains(QLatin1String("(*.*)"));
}

} // namespace

afx::OpenFileDialogHandler afx::SetOpenFileDialogHandler(OpenFileDialogHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

std::optional<std::string> afx::ShowOpenFileDialog(const OpenFileRequest& request, QWidget* parent)
{
    if (Handler())
        return Handler()(request);

    QFileDialog dialog(parent, QString::fromStdString(request.title));
    // The file list is reached below as a QFileSystemModel child, which a native dialog would not
    // offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const std::string& filter : request.filters)
        filters << QString::fromStdString(filter);
    dialog.setNameFilters(filters);

    // On this platform "*.*" would leave out names without a dot: once the
    // dialog has applied such a filter, its file list is opened to all.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        // The zero timer lets the dialog finish applying its own filter first; with the model as
        // context, the call is dropped if the model goes.
        if (model && MatchesEverything(filter))
            QTimer::singleShot(0, model, [model] { model->setNameFilters({QStringLiteral("*")}); });
    });

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}
