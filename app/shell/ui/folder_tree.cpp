/*
 * Shows the folders of the file system as a QFileSystemModel tree, with the chosen path in a label
 * below it. setFolder records a folder and asks for a scroll to it. The model reads folders in the
 * background, so ScrollToFolder is retried on each directoryLoaded, rowsInserted and show until
 * the operator touches the tree, which clears scrollPending_. A press or Enter chooses a folder
 * and emits folderChosen; setFolder does not emit.
 */
#include "shell/ui/folder_tree.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kovu3 {

FolderTree::FolderTree(const QString& treeName, QWidget* parent) : QWidget(parent) {
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView(this);
    tree_->setObjectName(treeName);
    tree_->setModel(model_);
    // Only the name column stays visible.
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setRootIndex(model_->index(QDir::rootPath()));
    path_ = new QLabel(this);
    path_->setObjectName(treeName + QStringLiteral("Path"));
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    layout->addWidget(path_);
    // The model reads folders in the background: show the chosen one once its folder is read.
    connect(model_, &QFileSystemModel::directoryLoaded, this, &FolderTree::ScrollToFolder);
    connect(model_, &QFileSystemModel::rowsInserted, this, &FolderTree::ScrollToFolder);
    // The viewport receives the mouse and wheel events and the tree receives the keys, so both are
    // filtered.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    // Using the scroll bar also ends the pending scroll.
    connect(tree_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { scrollPending_ = false; });
    // A press chooses a folder, and so does Enter on the keyboard (eventFilter).
    connect(tree_, &QTreeView::pressed, this, &FolderTree::Choose);
}

void FolderTree::setFolder(const QString& folder) {
    // The cleaned path is used for the model lookup; the label shows the text as it was given.
    folder_ = QDir::cleanPath(folder);
    path_->setText(folder);
    scrollPending_ = true;
    ScrollToFolder();
}

void FolderTree::ScrollToFolder() {
    // After the view has laid out the rows just read; once the operator touches the tree it
    // stays where the operator moves it.
    if (!scrollPending_ || scrollQueued_) return;
    scrollQueued_ = true;
    // The zero-delay timer runs after the view has handled pending events, and scrollQueued_ turns
    // a burst of signals into one queued scroll. When the folder is not in the model yet, the
    // index is invalid and scrollPending_ stays set, so a later load tries again.
    QTimer::singleShot(0, this, [this] {
        scrollQueued_ = false;
        if (!scrollPending_ || folder_.isEmpty()) return;
        const QModelIndex index = model_->index(folder_);
        if (!index.isValid()) return;
        // Every ancestor is expanded so the row is visible before scrollTo.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree_->expand(parent);
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
}

void FolderTree::Choose(const QModelIndex& index) {
    if (!index.isValid()) return;
    folder_ = model_->filePath(index);
    path_->setText(folder_);
    emit folderChosen(folder_);
}

bool FolderTree::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::Wheel || type == QEvent::KeyPress)
        scrollPending_ = false;
    if (watched == tree_ && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose(tree_->currentIndex());
            // Returning true keeps the tree from handling Enter itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FolderTree::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ScrollToFolder();
}

}  // namespace kovu3
