/*
 * Builds the selection window for a work command and wires each of its request signals to the code
 * that serves it: a rating-curve dialog, the Flumo export, the completeness report, a plot list
 * beside it, closing an earlier report window and opening the window that follows. The plot list
 * is held through one shared QPointer so every request reaches the same list, or opens it when
 * there is none.
 */
#include "desktop/selection_window.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "desktop/anamenu.h"
#include "graph/ui/form_graf.h"
#include "graph/ui/frm_gr_lis.h"
#include "processing/ui/form_sec.h"
#include "reports/completeness_report.h"
#include "reports/flumo_export.h"
#include "reports/ui/form1.h"
#include "reports/ui/form5.h"
#include "shell/ui/frm_logo.h"

namespace kovu3 {
namespace {

// The plot list beside the selection window, opened with its first entry.
FrmGrLis* OpenPlotList(Anamenu& main, FormSec* form) {
    auto* list = new FrmGrLis(main.settings());
    QObject::connect(list, &FrmGrLis::processedFilePathChanged, form,
                     &FormSec::PlotListPathChanged);
    QObject::connect(list, &FrmGrLis::beeped, form, &FormSec::beeped);
    QObject::connect(list, &FrmGrLis::drawRequested, form, &FormSec::PlotListDrawn);
    QObject::connect(list, &FrmGrLis::closed, form, &FormSec::PlotListClosed);
    // Station-years the list lacks are converted by the selection window's run, on its
    // worker thread with its progress bars.
    QPointer<FormSec> selection(form);
    // The runner holds a QPointer, so a conversion asked for after the selection window is gone
    // just calls done at once instead of reaching a deleted window.
    list->setConversionRunner(
        [selection](const PlotList::Entry& entry, std::function<void()> done) {
            if (selection)
                selection->ConvertForPlotList(Q(entry.fileName), std::move(done));
            else
                done();
        });
    // The list goes just right of the selection window's frame when that is an MDI subwindow,
    // otherwise 4400 twips from the left.
    QPoint where(Twips(4400), 0);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        where = QPoint(frame->geometry().right() + 1, 0);
    main.showChild(list, where);
    return list;
}

// Opens the window named by the target string; an unknown target opens nothing. Form1b also gets
// the rating curve, and the graph target takes the plot files and logger type instead of the
// processed file.
void OpenNextWindow(Anamenu& main, const QString& target, const QString& processedFile,
                    const QString& ratingCurve, const QStringList& plotFiles,
                    const QString& loggerType) {
    ProgramSettings& settings = main.settings();
    if (target == QLatin1String("Form1")) {
        main.showChild(new Form1(settings, Std(processedFile), main.launcher()));
    } else if (target == QLatin1String("Form1b")) {
        main.showChild(new Form1b(settings, Std(processedFile), Std(ratingCurve), main.launcher()));
    } else if (target == QLatin1String("FormGraf")) {
        std::vector<std::string> files;
        for (const QString& file : plotFiles) files.push_back(Std(file));
        // No window when no file can be read; the operator got a message then.
        (void)main.openGraphWindow(files, Std(loggerType));
    } else if (target == QLatin1String("FrmLogo")) {
        main.showChild(new FrmLogo(settings), QPoint(Twips(75), Twips(40)));
    }
}

}  // namespace

FormSec* MakeSelectionWindow(Anamenu& main, const QString& title) {
    auto* form = new FormSec(main.settings(), title, main.launcher());
    Anamenu* window = &main;

    QObject::connect(form, &FormSec::ratingCurveRequested, form,
                     [form, window](const QString& raw) {
                         // The dialog is parented to the selection window and deletes itself on
                         // close; its chosen signal feeds the choice back through SetRatingCurve.
                         auto* form5 = new Form5(window->settings(), Std(raw), form);
                         form5->setAttribute(Qt::WA_DeleteOnClose);
                         QObject::connect(form5, &Form5::chosen, form, &FormSec::SetRatingCurve);
                         form5->open();
                     });

    QObject::connect(form, &FormSec::flumoExportRequested, form,
                     [form, window](const QString& processedFile) {
                         FlumoResult result = ExportToFlumo(Std(processedFile), window->settings());
                         form->ShowExportResult(Q(result.error), Q(result.message));
                     });

    // Under the control form's lists: how complete the station-year just written is.
    QObject::connect(
        form, &FormSec::completenessReportRequested, form,
        [form, window](const QString& processedFile) {
            CompletenessResult result =
                MakeCompletenessReport(Std(processedFile), window->settings());
            // With no language set the report text is in English; when no report was made, its
            // error text is shown instead.
            const Language language = window->settings().language().value_or(Language::English);
            form->ShowCompletenessReport(
                Q(result.report ? CompletenessText(*result.report, language) : result.error));
        });

    // The plot list lives as long as the selection window and closes with it.
    auto plotList = std::make_shared<QPointer<FrmGrLis>>();
    // The three lambdas below share this pointer; QPointer turns null when the list is destroyed
    // any other way, and the next request then opens a fresh list.
    auto shownList = [form, window, plotList] {
        if (!*plotList) *plotList = OpenPlotList(*window, form);
        return plotList->data();
    };
    QObject::connect(form, &FormSec::plotListRequested, form, shownList);
    QObject::connect(form, &FormSec::plotListEntryRequested, form,
                     [shownList](const QString& name, int station, int year) {
                         // Going through shownList opens the list first when needed, so an entry
                         // never goes to a missing list.
                         shownList()->AddPlotEntry(Std(name), station, year);
                     });
    QObject::connect(form, &FormSec::closing, form, [plotList] {
        // The stored pointer is cleared before CloseForm, so a later request opens a new list
        // rather than reusing the one being closed.
        if (FrmGrLis* list = *plotList) {
            *plotList = nullptr;
            CloseForm(list);
        }
    });

    // Exit leaves the work command altogether: a report window it opened before goes too.
    QObject::connect(form, &FormSec::reportWindowCloseRequested, window, [window] {
        // When TargetWindow is FormSec itself nothing is closed, since that would close this
        // selection window.
        const QString target = Q(window->settings().TargetWindow);
        if (target != QLatin1String("FormSec")) window->closeChildForm(target);
    });

    QObject::connect(
        form, &FormSec::nextWindowRequested, window,
        [window](const QString& target, const QString& processedFile, const QString& ratingCurve,
                 const QStringList& plotFiles, const QString& loggerType) {
            OpenNextWindow(*window, target, processedFile, ratingCurve, plotFiles, loggerType);
        });
    return form;
}

}  // namespace kovu3
