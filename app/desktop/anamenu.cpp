/*
 * Runs the desktop program's main window: a multiple-document area holding the forms, and a menu
 * bar built once from the menu item list and recaptioned whenever the language changes. The
 * constructor runs the start-up, keeps the settings that every form is given, and shows the logo.
 * All menu actions go through runCommand by item name, which opens or brings forward forms and
 * launches outside programs. Forms are looked up by object name among visible subwindows, so at
 * most one of each kind is found open. Exiting first closes every subwindow; a form that declines
 * stops the exit, and while an exit is pending each destroyed frame tries it again.
 */
#include "desktop/anamenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include "desktop/selection_window.h"
#include "graph/ui/form_graf.h"
#include "processing/ui/form_sec.h"
#include "rawfile/clear_listed_stations.h"
#include "shell/ini_values.h"
#include "shell/menu_texts.h"
#include "shell/options.h"
#include "shell/ui/form2.h"
#include "shell/ui/form_genel_setup.h"
#include "shell/ui/form_ist_gir.h"
#include "shell/ui/form_programci.h"
#include "shell/ui/frm_logo.h"
#ifdef KOVU3_HAVE_WEBENGINE
#include "shell/ui/frm_browser.h"
#endif

namespace kovu3 {

Anamenu::Anamenu(const Environment& environment, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Anamenu"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    // The filter on the viewport lets eventFilter see clicks on the empty background.
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);
    // Passes activation on to the MdiForm inside the frame. A null frame, when no window is
    // active, is ignored.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* frame) {
        if (auto* form = frame ? qobject_cast<MdiForm*>(frame->widget()) : nullptr)
            form->activated();
    });
    // The menu is built with empty captions. ApplyMenuTexts fills them in once the settings, and
    // so the language, are known.
    BuildMenu();

    // The load handler: the start-up, the menu in the configured language, the logo.
    StartupResult startup = RunStartup(environment);
    settings_ = std::move(startup.settings);
    startupProblems_ = std::move(startup.problems);
    setWindowTitle(QStringLiteral("Kovu3"));
    resize(Twips(12000), Twips(9000));
    ApplyMenuTexts();
    runCommand("MnuLogo");
    // Raw files read out since the last start: their station-years are to be converted anew.
    // What the list could not clear is passed over, as it always was: the list stays in place
    // and is read at every start, so its problems would be shown at every start.
    (void)ClearListedStations(settings_);
    if (!startupProblems_.empty()) {
        QString text;
        for (const std::string& problem : startupProblems_) text += Q(problem) + QLatin1Char('\n');
        // A zero-delay timer shows the message once the event loop runs, after the window is up,
        // not inside the constructor.
        QTimer::singleShot(0, this, [this, text] { ShowMessage(this, text.trimmed()); });
    }
}

Anamenu::~Anamenu() {
    // The windows go with the main window now, closed ones waiting for deletion too; none
    // of them resumes an exit.
    for (QMdiSubWindow* frame : mdi_->findChildren<QMdiSubWindow*>()) frame->disconnect(this);
}

void Anamenu::BuildMenu() {
    // A TopLevel item opens a menu, and the items after it join that menu until the next TopLevel
    // item. The list must therefore begin with a TopLevel item.
    QMenu* current = nullptr;
    for (const MenuItemText& item : MainMenuItems()) {
        const QString name = Q(item.name);
        if (item.kind == MenuKind::TopLevel) {
            current = menuBar()->addMenu(QString());
            current->setObjectName(name);
            continue;
        }
        QAction* action = item.kind == MenuKind::Separator ? current->addSeparator()
                                                           : current->addAction(QString());
        // Object names let ApplyMenuTexts and WorkCommand find each menu and action again by its
        // item name.
        action->setObjectName(name);
        // Language entries are checkable, and ApplyMenuTexts checks the one of the current
        // language.
        if (LanguageOfEntry(item.name)) action->setCheckable(true);
        if (item.name == "MnuExit") action->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
        if (item.kind == MenuKind::Command)
            connect(action, &QAction::triggered, this, [this, item] { runCommand(item.name); });
    }
}

void Anamenu::ApplyMenuTexts() {
    const std::optional<Language> language = settings_.language();
    const std::string_view checked = CheckedLanguageEntry(language);
    for (const MenuItemText& item : MainMenuItems()) {
        const QString caption = Q(MenuCaption(item, language));
        if (item.kind == MenuKind::TopLevel) {
            // Relies on BuildMenu having made a child named after every item of the same list.
            findChild<QMenu*>(Q(item.name))->setTitle(caption);
            continue;
        }
        QAction* action = findChild<QAction*>(Q(item.name));
        // Separators get no text but still follow MenuVisible.
        if (item.kind == MenuKind::Command) action->setText(caption);
        action->setVisible(MenuVisible(item, language));
        if (action->isCheckable()) action->setChecked(item.name == checked);
    }
}

void Anamenu::runCommand(std::string_view item) {
    // A language entry only switches the language and leaves the open forms alone.
    if (std::optional<Language> language = LanguageOfEntry(item)) {
        SwitchLanguage(*language);
        return;
    }
    closeChildForm(QStringLiteral("FrmLogo"));
    // Items with a work target open the selection window. The others are matched by name, and an
    // unknown name does nothing beyond closing the logo.
    if (std::optional<std::string_view> target = WorkCommandTarget(item)) {
        WorkCommand(item, *target);
    } else if (item == "MnuRS232") {
        Launch(CommunicationCommand(settings_));
    } else if (item == "MnuExit") {
        ExitProgram();
    } else if (item == "MnuExcAc") {
        ShowOrActivate(QStringLiteral("Form2"), [this] { return new Form2(settings_, launcher_); });
    } else if (item == "MnuFlumoRun") {
        Launch(FlumoCommand(settings_));
    } else if (item == "MnuIstAdiGir") {
        // The station form can ask for an open selection window to be closed.
        ShowOrActivate(QStringLiteral("Form_IstGir"), [this] {
            auto* form = new Form_IstGir(settings_);
            connect(form, &Form_IstGir::selectionWindowCloseRequested, this,
                    [this] { closeChildForm(QStringLiteral("FormSec")); });
            return form;
        });
    } else if (item == "MnuGenelSetup") {
        // Shown anew each time, so it starts from freshly loaded values.
        closeChildForm(QStringLiteral("FormGenelSetup"));
        auto* form = new FormGenelSetup(settings_);
        connect(form, &FormGenelSetup::programmerOptionsRequested, this,
                &Anamenu::OpenProgrammerOptions);
        AddChild(form);
    } else if (item == "MnuWeb") {
        OpenWeb();
    } else if (item == "MnuLogo") {
        AddChild(new FrmLogo(settings_), QPoint(Twips(75), Twips(40)));
    } else if (item == "MnuHelp" || item == "MnuHelpiletisim" || item == "MnuHelpRamKart") {
        Launch(HelpCommand(settings_, item));
    }
}

void Anamenu::WorkCommand(std::string_view item, std::string_view target) {
    // Only one selection window is kept: the old one closes before the selected operation changes.
    closeChildForm(QStringLiteral("FormSec"));
    // The menu caption in the current language becomes the selected operation, and without its
    // access key it becomes the window title.
    const QString caption = findChild<QAction*>(Q(item))->text();
    settings_.SelectedOperation = Std(caption);
    settings_.TargetWindow = std::string(target);
    const QString title = Q(TitleWithoutAccessKey(settings_.SelectedOperation));
    AddChild(MakeSelectionWindow(*this, title));
}

void Anamenu::SwitchLanguage(Language language) {
    settings_.SetLanguage(language);
    // The language is written to Kovu3.ini in the program folder. A write error is shown only
    // after the texts, menu and calendar have changed, so the switch takes effect anyway.
    const std::string error = WriteIniValue(settings_.ProgramFolder + "Kovu3.ini", "Options",
                                            kLanguage.key, settings_.option(kLanguage));
    ApplyLanguage(settings_.texts, language);
    ApplyMenuTexts();
    closeChildForm(QStringLiteral("FrmLogo"));
    ApplyCalendar(settings_.calendar, language);
    if (!error.empty()) ShowMessage(this, Q(error));
}

void Anamenu::ExitProgram() {
    // A window with unsaved work (corrections of the readings page, a run) asks before it
    // closes; the program ends once every window has closed, and not when one was told to
    // stay.
    exitPending_ = false;
    // A frame still visible after closeAllSubWindows did not close yet. exitPending_ then makes
    // each later frame destruction call ExitProgram again.
    mdi_->closeAllSubWindows();
    for (QMdiSubWindow* frame : mdi_->subWindowList()) {
        if (frame->isVisible()) {
            exitPending_ = true;
            return;
        }
    }
    // Lets closeEvent accept the main window's own close once the exit is under way.
    exiting_ = true;
    std::vector<std::string> problems = ExitProgramFiles(settings_);
    if (!problems.empty()) {
        QString text;
        for (const std::string& problem : problems) text += Q(problem) + QLatin1Char('\n');
        QMessageBox::warning(this, QStringLiteral("Kovu3"),
                             text.trimmed());  // the last word before the end
    }
    // Ending the program is left to whatever receives exitRequested.
    emit exitRequested();
}

void Anamenu::Launch(const LaunchCommand& command) {
    // The launcher returns an empty string on success, or an error text to show.
    if (QString error = launcher_(command); !error.isEmpty()) ShowMessage(this, error);
}

void Anamenu::OpenWeb() {
#ifdef KOVU3_HAVE_WEBENGINE
    ShowOrActivate(QStringLiteral("frmBrowser"), [this] { return new frmBrowser(settings_); });
#else
    Launch(OpenWithDesktop(settings_.WebPageAddress));
#endif
}

void Anamenu::OpenProgrammerOptions() {
    ShowOrActivate(QStringLiteral("FormProgramci"),
                   [this] { return new FormProgramci(settings_); });
}

QMdiSubWindow* Anamenu::AddChild(MdiForm* form, QPoint position) {
    QMdiSubWindow* frame = mdi_->addSubWindow(form);
    // Deleted on close, which the destroyed connection below depends on.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A form that refuses to close cancels the pending exit.
    connect(form, &MdiForm::closeDeclined, this, [this] { exitPending_ = false; });
    connect(frame, &QObject::destroyed, this, [this] {
        // Retried through a zero-delay timer, so ExitProgram runs after the destruction has
        // finished, not inside it.
        if (exitPending_) QTimer::singleShot(0, this, &Anamenu::ExitProgram);
    });
    // A form that chose its size keeps it inside the frame; the others take what they need.
    if (form->testAttribute(Qt::WA_Resized))
        frame->resize(form->size() + (frame->sizeHint() - form->sizeHint()));
    else
        frame->adjustSize();
    frame->move(position);
    frame->show();
    mdi_->setActiveSubWindow(frame);
    // Without a display the area may not pass the activation on; the form acts all the same.
    if (mdi_->activeSubWindow() != frame) form->activated();
    return frame;
}

QWidget* Anamenu::ShowOrActivate(const QString& objectName, const std::function<MdiForm*()>& make) {
    // An open form of that name is only brought forward. make is not called, so the form keeps its
    // state.
    if (QWidget* open = childForm(objectName)) {
        mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        return open;
    }
    MdiForm* form = make();
    AddChild(form);
    return form;
}

QWidget* Anamenu::childForm(const QString& objectName) const {
    for (QMdiSubWindow* frame : mdi_->subWindowList()) {
        // Hidden frames are skipped, so a closed frame that is still waiting for deletion is not
        // found again.
        if (frame->widget() && frame->widget()->objectName() == objectName && !frame->isHidden())
            return frame->widget();
    }
    return nullptr;
}

FormGraf* Anamenu::openGraphWindow(const std::vector<std::string>& plotFiles,
                                   const std::string& loggerType) {
    // Only one graph window is kept: the old one closes before the new one opens.
    closeChildForm(QStringLiteral("FrmLogo"));
    closeChildForm(QStringLiteral("FormGraf"));
    FormGraf* form = OpenFormGraf(settings_, plotFiles, loggerType, this);
    // A null form is not added and is returned as it is.
    if (form) AddChild(form);
    return form;
}

void Anamenu::closeChildForm(const QString& objectName) {
    if (QWidget* form = childForm(objectName)) CloseForm(form);
}

void Anamenu::closeEvent(QCloseEvent* event) {
    // Closing the main window is the exit command.
    if (exiting_) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The close is refused and the exit command runs instead. A later close is accepted only after
    // ExitProgram has set exiting_.
    event->ignore();
    ExitProgram();
}

bool Anamenu::eventFilter(QObject* watched, QEvent* event) {
    // A click on the empty background closes the logo.
    if (watched == mdi_->viewport() && event->type() == QEvent::MouseButtonPress)
        closeChildForm(QStringLiteral("FrmLogo"));
    // The event is passed on, so the click still reaches the area.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kovu3
