/*
 * Builds the graph window's menu, picture canvas and read-only panels, then draws the current view
 * of a ViewHistory and saves each freshly drawn picture as a PNG under the history's current slot
 * in a fixed picture folder. Back, forward and the initial drawing reload the stored image when
 * its size matches the canvas, and otherwise draw again. New views, from a dragged area or a typed
 * day range, are pushed onto the history. Mouse events pass through AreaSelection, whose state
 * drives the selection rectangle, its panel and the draw-selection command. Only the window held
 * in openWindow deletes the pictures, on close or destruction.
 */
#include "graph/ui/form_graf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "graph/graph_texts.h"
#include "graph/picture_files.h"
#include "graph/plot_time.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Stored images are PNG files; light compression keeps a new view quick.
constexpr int kPictureQuality = 80;

// One graph window at a time: the names of the stored pictures are fixed.
QPointer<FormGraf> openWindow;

// A bare file name is resolved in the data directory, and a name with any folder part is kept as
// given: with DataDirectory "/d", "a.dat" becomes "/d/a.dat" while "x/a.dat" stays as it is.
std::vector<fs::path> PlotPaths(const ProgramSettings& settings,
                                const std::vector<std::string>& plotFiles) {
    std::vector<fs::path> paths;
    for (const std::string& name : plotFiles) {
        fs::path path(name);
        paths.push_back(path.has_parent_path() ? path : fs::path(settings.DataDirectory) / path);
    }
    return paths;
}

// An empty vector gives an empty QString, which OpenFormGraf replaces with its own text.
QString Joined(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines) texts << Q(line);
    return texts.join(QLatin1Char('\n'));
}

}  // namespace

// Loads the document before delegating, so the other constructor always starts from stations
// already read.
FormGraf::FormGraf(const ProgramSettings& settings, const std::vector<std::string>& plotFiles,
                   const std::string& loggerType, QWidget* parent)
    : FormGraf(settings, LoadGraphDocument(PlotPaths(settings, plotFiles), settings, loggerType),
               parent) {}

FormGraf::FormGraf(const ProgramSettings& settings, GraphDocument document, QWidget* parent)
    : MdiForm(parent), settings_(settings), document_(std::move(document)) {
    // Kept apart from the settings: the window may outlive the main window's settings while
    // the program ends, and still clears its pictures.
    std::error_code ec;
    // An error from current_path is swallowed in ec and gives an empty path rather than an
    // exception.
    pictureFolder_ =
        settings.CurrentFolder.empty() ? fs::current_path(ec) : fs::path(settings.CurrentFolder);
    // The old window is closed while it is still the registered one, so its own close handling
    // still counts it as the owner of the pictures.
    if (openWindow) CloseForm(openWindow);
    openWindow = this;
    // The default chooser opens the print dialog; setPrinterChooser can replace it.
    choosePrinter_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    // The widgets must exist before ShowBounds, ShowSelection and UpdateMenus touch them, and the
    // history must be started before ShowBounds reads its current view; the first drawing waits
    // for showEvent, when the canvas has its laid-out size.
    BuildWindow();
    history_.Start(InitialView(document_));
    ShowBounds();
    ShowSelection();
    UpdateMenus();
}

FormGraf::~FormGraf() {
    // A window that goes with the program, without being closed, leaves no pictures either;
    // once another graph window has opened, the pictures are that window's.
    if (openWindow == this) {
        // Removes up to kSlots stored pictures and reports each failure as a warning instead of
        // stopping.
        for (const std::string& problem : DeletePictures(PictureFolder(), ViewHistory::kSlots))
            qWarning("%s", problem.c_str());
    }
}

// The box is parented to the window; the caller's layout places it later.
QLineEdit* FormGraf::MakeBox(const char* name, int width) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFixedWidth(width);
    return box;
}

void FormGraf::BuildWindow() {
    setObjectName(QStringLiteral("FormGraf"));
    const LanguageTexts& texts = settings_.texts;
    // Without a language the window keeps its Turkish title.
    setWindowTitle(texts.language.value_or(Language::Turkish) == Language::Turkish
                       ? QStringLiteral("Grafik")
                       : QStringLiteral("Graph"));
    const GraphColours colours = GraphColoursOf(settings_);

    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    // Each command is a top-level action directly on the menu bar, with no submenu, and is named
    // so it can be found by objectName.
    auto action = [this](const char* name, const QString& caption, void (FormGraf::*slot)()) {
        QAction* item = menuBar_->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    initialDrawingAction_ =
        action("Mnuilk", Caption(texts, 7, "Başlangıç çizimi"), &FormGraf::InitialDrawing);
    typeRangeAction_ =
        action("MnuSecformKeyboard", QString::fromUtf8("Çizilecek Bölgeyi Klavyeden Gir"),
               &FormGraf::ShowKeyboardRange);
    drawSelectionAction_ =
        action("MnuSec", Caption(texts, 8, "Seçilmiş bölgeyi çiz"), &FormGraf::DrawSelectedArea);
    backAction_ = action("MnuGeri", QString::fromUtf8("[ « ]"), &FormGraf::Back);
    forwardAction_ = action("MnuIleri", QString::fromUtf8("[ » ]"), &FormGraf::Forward);
    printAction_ = action("MnuPrint", Caption(texts, 9, "Yazdır"), &FormGraf::Print);
    leaveAction_ = action("MnuCik", Caption(texts, 10, "Çık"), &FormGraf::Leave);

    canvas_ = new GraphCanvas(this);
    canvas_->setBackground(colours.background);
    connect(canvas_, &GraphCanvas::pressed, this, &FormGraf::Pressed);
    connect(canvas_, &GraphCanvas::moved, this, &FormGraf::Moved);
    connect(canvas_, &GraphCanvas::released, this, &FormGraf::Released);
    // A picture of another size is drawn again for the new size, once the resizing rests.
    auto* resizeRest = new QTimer(this);
    resizeRest->setSingleShot(true);
    // Every resized signal restarts this single-shot timer, so dragging a window edge redraws only
    // once, 80 ms after the last size change.
    resizeRest->setInterval(80);
    connect(resizeRest, &QTimer::timeout, this, [this] {
        // drawnSize_ holds the size of the last fresh drawing, so a resize that ends at the same
        // size draws nothing.
        if (isVisible() && hasStations() && canvas_->size() != drawnSize_) DrawGraph(true);
    });
    connect(canvas_, &GraphCanvas::resized, resizeRest, qOverload<>(&QTimer::start));

    // Frame1: the bounds of the view, start and bottom level over end and top level.
    viewBoundsPanel_ = new QGroupBox(this);
    viewBoundsPanel_->setObjectName(QStringLiteral("Frame1"));
    auto* heading1 =
        new QLabel(Caption(texts, 12, "    Tarih        Zaman        Seviye,cm"), viewBoundsPanel_);
    heading1->setObjectName(QStringLiteral("Label1"));
    viewStartBox_ = MakeBox("Text8", 130);
    viewBottomLevelBox_ = MakeBox("Text9", 60);
    viewEndBox_ = MakeBox("Text10", 130);
    viewTopLevelBox_ = MakeBox("Text11", 60);
    auto* bounds = new QGridLayout(viewBoundsPanel_);
    bounds->addWidget(heading1, 0, 0, 1, 2);
    bounds->addWidget(viewStartBox_, 1, 0);
    bounds->addWidget(viewBottomLevelBox_, 1, 1);
    bounds->addWidget(viewEndBox_, 2, 0);
    bounds->addWidget(viewTopLevelBox_, 2, 1);

    // Frame2: the corners of the selected area.
    selectionPanel_ = new QGroupBox(Caption(texts, 11, "Seçilmiş bölge"), this);
    selectionPanel_->setObjectName(QStringLiteral("Frame2"));
    auto* heading2 =
        new QLabel(Caption(texts, 13, "    Tarih        Zaman        Seviye,cm"), selectionPanel_);
    heading2->setObjectName(QStringLiteral("Label2"));
    auto* corners = new QGridLayout(selectionPanel_);
    corners->addWidget(heading2, 0, 0, 1, 3);
    // Pixel widths of the date, time and level boxes, in the order of the columns.
    const int widths[] = {85, 50, 60};
    for (int i = 0; i < 3; ++i) {
        selectionStart_[static_cast<size_t>(i)] =
            MakeBox(("Text3_" + std::to_string(i)).c_str(), widths[i]);
        selectionEnd_[static_cast<size_t>(i)] =
            MakeBox(("Text4_" + std::to_string(i)).c_str(), widths[i]);
        corners->addWidget(selectionStart_[static_cast<size_t>(i)], 1, i);
        corners->addWidget(selectionEnd_[static_cast<size_t>(i)], 2, i);
    }

    // Frame3: a range typed as day.month.
    typedRangePanel_ = new QGroupBox(this);
    typedRangePanel_->setObjectName(QStringLiteral("Frame3"));
    typedFirstDayBox_ = new QLineEdit(typedRangePanel_);
    typedFirstDayBox_->setObjectName(QStringLiteral("Text1"));
    typedLastDayBox_ = new QLineEdit(typedRangePanel_);
    typedLastDayBox_->setObjectName(QStringLiteral("Text5"));
    // Room for a day and month as typed ("15/11", "30.9") without scrolling.
    for (QLineEdit* box : {typedFirstDayBox_, typedLastDayBox_})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00")));
    drawTypedRangeButton_ = new QPushButton(QString::fromUtf8("Çiz"), typedRangePanel_);
    drawTypedRangeButton_->setObjectName(QStringLiteral("Command1"));
    connect(drawTypedRangeButton_, &QPushButton::clicked, this, &FormGraf::DrawKeyboardRange);
    auto* typed = new QHBoxLayout(typedRangePanel_);
    typed->addWidget(typedFirstDayBox_);
    typed->addWidget(typedLastDayBox_);
    typed->addWidget(drawTypedRangeButton_);
    // Starts hidden; ShowKeyboardRange fills and shows it.
    typedRangePanel_->hide();

    pointerReadout_ = new QLabel(this);
    pointerReadout_->setObjectName(QStringLiteral("Label3"));
    pointerReadout_->setAutoFillBackground(true);
    QPalette palette = pointerReadout_->palette();
    palette.setColor(QPalette::Window, colours.background);
    pointerReadout_->setPalette(palette);
    pointerReadout_->setMinimumWidth(260);
    // The fixed height of one line plus 6 px keeps the row from changing height as the readout
    // text changes.
    pointerReadout_->setFixedHeight(pointerReadout_->sizeHint().height() + 6);
    leaveButton_ = new QPushButton(Caption(texts, 10, "Çık"), this);
    leaveButton_->setObjectName(QStringLiteral("CmdCik"));
    connect(leaveButton_, &QPushButton::clicked, this, &FormGraf::Leave);

    // The frames that come and go keep their room, so the picture never changes size under
    // the pointer.
    // The panels of texts never shrink below what their headings and boxes need.
    for (QGroupBox* panel : {viewBoundsPanel_, selectionPanel_, typedRangePanel_}) {
        QSizePolicy policy = panel->sizePolicy();
        policy.setRetainSizeWhenHidden(panel != viewBoundsPanel_);
        policy.setHorizontalPolicy(QSizePolicy::Minimum);
        panel->setSizePolicy(policy);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(viewBoundsPanel_);
    bottom->addWidget(selectionPanel_);
    bottom->addWidget(typedRangePanel_);
    auto* readout = new QVBoxLayout;
    readout->addWidget(pointerReadout_);
    readout->addWidget(leaveButton_, 0, Qt::AlignLeft);
    bottom->addLayout(readout);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setMenuBar(menuBar_);
    // The canvas is the only item with stretch, so all extra height goes to the picture.
    layout->addWidget(canvas_, 1);
    layout->addLayout(bottom);
    resize(900, 700);
}

GraphScale FormGraf::Scale() const {
    // Maps through the current view and the canvas's present size.
    return GraphScale(history_.CurrentView(), canvas_->width(), canvas_->height());
}

fs::path FormGraf::PictureFolder() const {
    return pictureFolder_;
}

void FormGraf::showEvent(QShowEvent* event) {
    MdiForm::showEvent(event);
    // Only the first show draws; later shows leave the picture alone.
    if (shown_) return;
    shown_ = true;
    if (!hasStations()) return;
    // drawnSize_ is invalid until the first fresh drawing, so a window that has already drawn
    // (through a resize) is not drawn twice.
    if (!drawnSize_.isValid()) DrawGraph(true);
    // Said once the window is up, above it.
    if (!document_.problems.empty())
        QTimer::singleShot(0, this, [this] { ShowMessage(this, Joined(document_.problems)); });
}

// With anew, rebuilds the picture from the document and current view at the canvas size, shows it,
// records its size and saves it under the current slot; either way the bounds, menus and selection
// are refreshed afterwards.
void FormGraf::DrawGraph(bool anew) {
    ShowBounds();
    if (anew) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const GraphPicture picture = MakeGraphPicture(document_, history_.CurrentView(), settings_);
        const QImage image = RenderGraph(picture, canvas_->width(), canvas_->height());
        canvas_->setImage(image);
        drawnSize_ = canvas_->size();
        image.save(
            QString::fromStdString(PictureFile(PictureFolder(), history_.current()).string()),
            "PNG", kPictureQuality);
        QApplication::restoreOverrideCursor();
    }
    UpdateMenus();
    // The selection hears of every drawing, stored or fresh, before its state is shown.
    selection_.ViewDrawn();
    ShowSelection();
}

// Called after Back, Forward or Initial has moved the history's current slot.
void FormGraf::ShowStoredView() {
    QImage stored;
    const QString path =
        QString::fromStdString(PictureFile(PictureFolder(), history_.current()).string());
    // A missing image, or one of another picture size, is drawn again from its view.
    if (stored.load(path, "PNG") && stored.size() == canvas_->size()) {
        canvas_->setImage(stored);
        // The stored image is already on the canvas, so only the bounds, menus and selection are
        // refreshed.
        DrawGraph(false);
    } else {
        DrawGraph(true);
    }
}

void FormGraf::NewView(const GraphView& view) {
    // When Push returns true, MovePicturesDown shifts the stored pictures before the new view's
    // picture is saved into the current slot.
    if (history_.Push(view)) MovePicturesDown(PictureFolder(), ViewHistory::kSlots);
    DrawGraph(true);
}

void FormGraf::ShowBounds() {
    const GraphView& view = history_.CurrentView();
    const std::string& separator = settings_.DateSeparator();
    viewStartBox_->setText(Q(BoundText(DateTimeOf(view.xStart, document_.firstDay, separator))));
    viewEndBox_->setText(Q(BoundText(DateTimeOf(view.xEnd, document_.firstDay, separator))));
    // Levels are floored, not rounded: y0 of -3.2 shows -4 and 12.9 shows 12.
    viewBottomLevelBox_->setText(QString::number(static_cast<long>(std::floor(view.y0))));
    viewTopLevelBox_->setText(QString::number(static_cast<long>(std::floor(view.y1))));
}

void FormGraf::UpdateMenus() {
    backAction_->setEnabled(history_.CanGoBack());
    forwardAction_->setEnabled(history_.CanGoForward());
}

void FormGraf::ShowSelection() {
    const AreaSelection::Rect& area = selection_.area();
    // The area's edges are inclusive, hence the +1: left 10 and right 20 give a width of 11.
    canvas_->shape()->setGeometry(area.left, area.top, area.right - area.left + 1,
                                  area.bottom - area.top + 1);
    canvas_->shape()->setVisible(selection_.areaShown());
    selectionPanel_->setVisible(selection_.panelShown());
    drawSelectionAction_->setEnabled(selection_.drawEnabled());
    auto show = [](std::array<QLineEdit*, 3>& boxes, const AreaCorner& corner) {
        boxes[0]->setText(Q(corner.date));
        boxes[1]->setText(Q(corner.time));
        // A corner without a date shows an empty level box rather than a number.
        boxes[2]->setText(corner.date.empty() ? QString() : QString::number(corner.level));
    };
    show(selectionStart_, selection_.leftTop());
    show(selectionEnd_, selection_.rightBottom());
}

void FormGraf::Pressed(QPoint position, Qt::MouseButton button) {
    if (!hasStations()) return;
    // Only the left button counts as a selecting press; any other button passes false.
    selection_.Press({position.x(), position.y()}, button == Qt::LeftButton, Scale());
    ShowSelection();
}

void FormGraf::Moved(QPoint position, Qt::MouseButtons buttons) {
    if (!hasStations()) return;
    const GraphScale scale = Scale();
    if (buttons & Qt::LeftButton) {
        // With the left button held, Drag may return a point clamped inside the plot; the cursor
        // is moved there when it differs from the pointer.
        const std::optional<AreaSelection::Point> kept = selection_.Drag(
            {position.x(), position.y()}, scale, document_.firstDay, settings_.DateSeparator());
        if (kept) {
            // While the button is held the pointer stays inside the plot area.
            const QPoint inside(kept->x, kept->y);
            if (inside != position) QCursor::setPos(canvas_->mapToGlobal(inside));
            ShowSelection();
            return;
        }
    }
    // Any held button that produced no drag point ends here, so the hover state and readout update
    // only while no button is held.
    if (buttons != Qt::NoButton) return;
    selection_.Hover();
    ShowSelection();
    const DateTime moment =
        DateTimeOf(scale.TimeAt(position.x()), document_.firstDay, settings_.DateSeparator());
    // The readout converts the pointer's x to a date and time from the first day, and its y to a
    // level, through the current scale.
    pointerReadout_->setText(Q(PointerReadout(moment, scale.LevelAt(position.y()))));
}

void FormGraf::Released(QPoint, Qt::MouseButton) {
    if (!hasStations()) return;
    selection_.Release();
    ShowSelection();
}

void FormGraf::DrawSelectedArea() {
    const std::optional<GraphView> view =
        ViewOfSelection(document_, selection_.leftTop(), selection_.rightBottom());
    // A selection that gives no view changes nothing and only beeps.
    if (!view) {
        Beep();
        return;
    }
    NewView(*view);
}

void FormGraf::ShowKeyboardRange() {
    typedFirstDayBox_->setText(Q(TypedFirstDay(document_.calendar)));
    typedLastDayBox_->setText(Q(TypedLastDay(document_.calendar)));
    typedRangePanel_->show();
}

void FormGraf::DrawKeyboardRange() {
    // Hidden before the check and shown again on failure, so the typed text stays there for
    // correction.
    typedRangePanel_->hide();
    const std::optional<GraphView> view =
        ViewOfTypedRange(document_, history_.CurrentView(), Std(typedFirstDayBox_->text()),
                         Std(typedLastDayBox_->text()));
    // A day that does not exist, or an end before the start, is left for the operator to mend.
    if (!view) {
        typedRangePanel_->show();
        Beep();
        return;
    }
    NewView(*view);
}

void FormGraf::DrawTypedRange(const QString& first, const QString& last) {
    // Fills the default days first, then overwrites them, so the run follows the same path as a
    // click on Command1.
    ShowKeyboardRange();
    typedFirstDayBox_->setText(first);
    typedLastDayBox_->setText(last);
    DrawKeyboardRange();
}

void FormGraf::Back() {
    // Back returns false at the oldest view, and then nothing is drawn.
    if (history_.Back()) ShowStoredView();
}

void FormGraf::Forward() {
    if (history_.Forward()) ShowStoredView();
}

void FormGraf::InitialDrawing() {
    // Initial has no failure result here, so the stored initial view is always shown or drawn
    // again.
    history_.Initial();
    ShowStoredView();
}

void FormGraf::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Prints only when a chooser is set and it returns true.
    if (choosePrinter_ && choosePrinter_(printer)) PrintTo(printer);
}

void FormGraf::PrintTo(QPrinter& printer) {
    QPainter painter(&printer);
    // The page picture is rebuilt from the current view instead of copying the screen image, and
    // the canvas size is passed along with the page rectangle.
    const GraphPicture picture = MakeGraphPicture(document_, history_.CurrentView(), settings_);
    PaintGraphOnPage(&painter, QRectF(0, 0, printer.width(), printer.height()), canvas_->width(),
                     canvas_->height(), picture);
}

void FormGraf::Leave() {
    CloseForm(this);
}

void FormGraf::closeEvent(QCloseEvent* event) {
    // The same deletion as the destructor, and likewise only for the registered window.
    if (openWindow == this) {
        for (const std::string& problem : DeletePictures(PictureFolder(), ViewHistory::kSlots))
            qWarning("%s", problem.c_str());
    }
    MdiForm::closeEvent(event);
}

void FormGraf::Beep() {
    QApplication::beep();
    // The signal lets listeners observe each beep.
    emit beeped();
}

FormGraf* OpenFormGraf(const ProgramSettings& settings, const std::vector<std::string>& plotFiles,
                       const std::string& loggerType, QWidget* messageParent) {
    // The document is loaded once here and handed over, so a refused list never constructs a
    // window.
    GraphDocument document =
        LoadGraphDocument(PlotPaths(settings, plotFiles), settings, loggerType);
    if (!document.empty()) return new FormGraf(settings, std::move(document));
    QString text = Joined(document.problems);
    // The fallback text is used when loading reported no problems at all.
    if (text.isEmpty()) text = QStringLiteral("No station-year to draw.");
    ShowMessage(messageParent, text);
    return nullptr;
}

}  // namespace kovu3
