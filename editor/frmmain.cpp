/*
 * Builds the editor's main window in code and runs its file commands through a DocumentPipeline
 * that can read and write on a thread. The constructor puts the toolbar, text area and status bar
 * inside an inner widget below the menu bar, and formResize keeps them at their edges. Each text
 * change clears Saved and raises m_changes; a save keeps the count from its start, so a document
 * edited while it was written stays unsaved. New, Open, Save and Save As do nothing while the
 * pipeline is busy; the last three set DocumentPath before the work and restore it in their
 * Finished callbacks as the outcome calls for. Closing completes pipeline work, closes other
 * windows, stores the placement and offers to save.
 */
#include "editor/frmmain.h"
#include "editor/docformat.h"
#include "editor/documentfile.h"
#include "editor/program.h"
#include "about/frmabout.h"
#include "forms/msgbox.h"
#include "forms/pictures.h"
#include "forms/program.h"
#include "settings/settings.h"
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QToolButton>

namespace editor {

namespace {

// Pairs of a description and its pattern, each separated by a bar.
const QString DialogFilter = QStringLiteral("All Files (*.*)|*.*|Text Files (*.qlt)|*.qlt");
const QString ClosingTitle = QStringLiteral("Quillet");
constexpr int ClosingButtons = forms::MsgBoxStyle::YesNo | forms::MsgBoxStyle::Information
                               | forms::MsgBoxStyle::DefaultButton2;   // 324
constexpr int ClosingContext = 1000;
// Both heights go through forms::px; the status bar's also sets its offset up from the inner
// area's bottom.
constexpr int ToolbarHeight = 420;
constexpr int StatusBarHeight = 270;

// A stored setting's key, and the number used when that setting is missing or unusable.
struct Placement {
    const char *key;
    int fallback;
};
// In the order left, top, width, height: applyStoredPlacement treats indices 2 and 3 as the size,
// and savePlacement writes the window's values in this same order.
constexpr Placement PlacementKeys[4] = {
    {"MainLeft", 1000}, {"MainTop", 1000}, {"MainWidth", 6500}, {"MainHeight", 6500}};

} // namespace

frmMain::frmMain(QWidget *parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setCaption(forms::program().title);
    setWindowIcon(forms::icon(QStringLiteral(":/appicon/appicon.svg")));
    setBorderStyle(forms::BorderStyle::Sizable);
    setClientSizeTwips(4680, 3195);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Creates a menu entry, names it, gives it its shortcut and returns it for the member that
    // keeps it.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key) {
        auto *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        addAction(action);   // the shortcut works wherever the focus is in the window
        return action;
    };
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = item(mnuFile, "mnuFileNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = item(mnuFile, "mnuFileOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = item(mnuFile, "mnuFileSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    saveas = item(mnuFile, "saveas", QStringLiteral("Save As"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuFileExit = item(mnuFile, "mnuFileExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    edit = menuBar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("edit"));
    cut = item(edit, "cut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    copy = item(edit, "copy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    paste = item(edit, "paste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", QStringLiteral("&About "), QKeySequence());

    m_inner = new QWidget(this);
    m_inner->setObjectName(QStringLiteral("innerArea"));

    imlToolbarIcons = new ImageList(this, 0x00C0C0C0);
    // Each picture is registered under the key the toolbar buttons below look up, its file named
    // by the key in lower case, so "New" reads new.svg.
    for (const char *key : {"New", "Open", "Save"}) {
        const QString k = QLatin1String(key);
        imlToolbarIcons->add(k, forms::picture(QStringLiteral(":/editor/%1.svg").arg(k.toLower()), QSize(16, 16)));
    }

    tbToolBar = new QToolBar(m_inner);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setAccessibleName(QStringLiteral("Toolbar"));
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    tbToolBar->setIconSize(QSize(16, 16));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbToolBar->setGeometry(0, 0, 0, forms::px(ToolbarHeight));
    // Each button keeps its key as data, which tbToolBar_ButtonClick dispatches on, and is named
    // tb plus the key, e.g. tbSave.
    for (const char *key : {"New", "Open", "Save"}) {
        const QString k = QLatin1String(key);
        QAction *button = tbToolBar->addAction(QIcon(imlToolbarIcons->picture(k)), k);
        button->setObjectName(QStringLiteral("tb") + k);
        button->setData(k);
        button->setToolTip(k);
        // When the toolbar has no widget for an action, that button keeps its default size.
        if (QWidget *w = tbToolBar->widgetForAction(button))
            w->setFixedSize(forms::px(345), forms::px(330));
    }

    ctrlTextEdit = new TextArea(m_inner, QStringLiteral("ctrlTextEdit"));
    forms::setFont(ctrlTextEdit, QStringLiteral("Times New Roman"), 11.25);
    ctrlTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctrlTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Collected after the menus, since actions() holds only the actions item() has already added;
    // the text area gets each non-empty shortcut among them.
    QList<QKeySequence> menuKeys;
    for (QAction *a : actions())
        if (!a->shortcut().isEmpty())
            menuKeys << a->shortcut();
    ctrlTextEdit->setMenuShortcuts(menuKeys);

    sbStatusBar = new StatusBar(m_inner, QStringLiteral("sbStatusBar"));

    dlgCommonDialog = new CommonDialog(this);

    // Reading, writing and filling the text area away from the window's own commands.
    m_pipeline = new DocumentPipeline(ctrlTextEdit, this);
    // showBusy adapts the window each time the pipeline starts or stops being busy.
    connect(m_pipeline, &DocumentPipeline::busyChanged, this, &frmMain::showBusy);

    // Text1 is hidden again by formLoad.
    Text1 = new forms::MultiLineTextBox(m_inner, QStringLiteral("Text1"), QStringLiteral("Text1"),
                                        {360, 3240, 1695, 855});
    Text1->setPlainText(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(mnuFileNew, &QAction::triggered, this, &frmMain::New);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::Open);
    connect(mnuFileSave, &QAction::triggered, this, &frmMain::Save);
    connect(saveas, &QAction::triggered, this, &frmMain::SaveFileAs);
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::unload);
    connect(cut, &QAction::triggered, this, &frmMain::Cut);
    connect(copy, &QAction::triggered, this, &frmMain::Copy);
    connect(paste, &QAction::triggered, this, &frmMain::Paste);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::showAbout);
    connect(tbToolBar, &QToolBar::actionTriggered, this, &frmMain::tbToolBar_ButtonClick);
    // A key press and the text change it causes may both call noteChange; m_changes is only
    // compared for equality, so an extra count does no harm.
    connect(ctrlTextEdit, &TextArea::textChanged, this, &frmMain::noteChange);
    connect(ctrlTextEdit, &TextArea::keyPress, this, [this](int keyAscii) {
        if (keyAscii > 0 && keyAscii < 1000)
            noteChange();
    });

    ctrlTextEdit->setFocus();
    // Lays the controls out once, as they have no geometry yet.
    formResize();
}

frmMain::~frmMain()
{
    // The pipeline goes first: a thread of its own may still be reading the text area.
    delete m_pipeline;
}

// m_changes only grows, so it equals a save's snapshot only when no change came since that save
// began.
void frmMain::noteChange()
{
    Saved = false;
    ++m_changes;
}

// ---- Load, layout, placement

void frmMain::formLoad()
{
    Saved = true;
    applyStoredPlacement();
    Text1->hide();
}

void frmMain::applyStoredPlacement()
{
    // Each value must read as a finite number no larger than 1e7 in size, else its fallback is
    // used; e.g. a stored "abc" for MainTop gives 1000.
    float values[4];
    for (int i = 0; i < 4; ++i) {
        const QString fallback = QString::number(PlacementKeys[i].fallback);
        bool ok = false;
        values[i] = settings::getSetting(SettingsApplication, SettingsSection,
                                         QLatin1String(PlacementKeys[i].key), fallback)
                        .toFloat(&ok);
        if (!ok || !qIsFinite(values[i]) || qAbs(values[i]) > 1e7f)
            values[i] = float(PlacementKeys[i].fallback);
    }
    // A width or height below 1 resets both, so width 0 with height 4000 becomes 6500 by 6500.
    if (values[2] < 1 || values[3] < 1) {
        values[2] = float(PlacementKeys[2].fallback);
        values[3] = float(PlacementKeys[3].fallback);
    }
    // A window that would lie wholly off every screen comes back to the default corner.
    const QRect wanted(forms::px(values[0]), forms::px(values[1]), forms::px(values[2]), forms::px(values[3]));
    // With no screen known, the stored position is kept, since there is nothing to test it
    // against.
    bool visible = QGuiApplication::screens().isEmpty();
    for (QScreen *s : QGuiApplication::screens())
        visible = visible || s->availableGeometry().intersects(wanted);
    if (!visible) {
        values[0] = float(PlacementKeys[0].fallback);
        values[1] = float(PlacementKeys[1].fallback);
    }
    // Values are rounded only here, so fractional stored values are accepted.
    setOuterGeometryTwips(qRound(values[0]), qRound(values[1]), qRound(values[2]), qRound(values[3]));
}

void frmMain::savePlacement()
{
    // A minimized window's geometry is not stored, so what the settings held before stays.
    if (windowStateValue() == forms::WindowState::Minimized)
        return;
    const int values[4] = {leftTwips(), topTwips(), widthTwips(), heightTwips()};
    QList<std::pair<QString, QString>> placement;
    for (int i = 0; i < 4; ++i)
        placement.append({QLatin1String(PlacementKeys[i].key), QString::number(values[i])});
    settings::saveSettings(SettingsApplication, SettingsSection, placement);
}

QRect frmMain::innerArea() const { return m_inner->geometry(); }

void frmMain::formResize()
{
    // The menu bar takes its preferred height and the inner area the rest; qMax keeps the height
    // at 0 when the window is shorter than the menu.
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    m_inner->setGeometry(0, menuHeight, width(), qMax(0, height() - menuHeight));
    const int innerWidth = m_inner->width(), innerHeight = m_inner->height();
    // The toolbar and the status bar keep to their edges.
    tbToolBar->setGeometry(0, 0, innerWidth, forms::px(ToolbarHeight));
    sbStatusBar->setGeometry(0, innerHeight - forms::px(StatusBarHeight), innerWidth, forms::px(StatusBarHeight));
    // The text area: below the toolbar, down to the bottom of the inner area.
    ctrlTextEdit->setGeometry(0, tbToolBar->height(), innerWidth, qMax(0, innerHeight - tbToolBar->height()));
    // The text area reaches under the status bar, so raising the status bar keeps it drawn on top.
    sbStatusBar->raise();
}

// ---- Closing

void frmMain::formUnload()
{
    // A load or save under way is completed first, so what is asked and written below is
    // the document as it stands.
    if (!m_pipeline->finish()) {
        cancelUnload();   // a question of the save in progress is still open
        return;
    }

    // Other windows of the program close first, the most recent first.
    QList<QPointer<forms::Form>> others;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<forms::Form *>(w);
        if (form && form != this && form->isVisible())
            others.prepend(form);
    }
    // A form closed by an earlier one's unload is null here through QPointer and is skipped.
    for (const QPointer<forms::Form> &form : others)
        if (form)
            form->unload();

    // The placement is stored before any question, so it is kept even when the closing is
    // cancelled below.
    savePlacement();
    if (Saved)
        return;
    // Any answer but Yes closes the window without writing.
    if (forms::msgBox(QStringLiteral("Are you want Save the Changes?"), ClosingButtons, ClosingTitle,
                      QString(), ClosingContext, this)
        != forms::MsgBoxResult::Yes)
        return;
    // Without a file, SaveOnClose asks for one; if nothing was written the window stays open.
    if (DocumentPath.isEmpty()) {
        if (!SaveOnClose())
            cancelUnload();
        return;
    }
    // Not replacing the existing file also closes the window without writing.
    if (forms::msgBox(QStringLiteral("Are you want to Replace the existing File?"), ClosingButtons,
                      ClosingTitle, QString(), ClosingContext, this)
        != forms::MsgBoxResult::Yes)
        return;
    const QString path = DocumentPath;
    // Not stepwise, so the callback runs before this method returns; a declined write keeps the
    // window open without a message, a failed one with one.
    WriteDocument(path, false, [this, path](Outcome outcome, const QString &error) {
        if (outcome == Outcome::Done)
            return;
        if (outcome == Outcome::Failed)
            reportWriteError(path, error,
                             QStringLiteral("The window stays open so that you can save the document elsewhere."));
        cancelUnload();
    });
}

// ---- File commands

void frmMain::prepareDialog(const QString &title)
{
    // The shared dialog is reset for each use; FileName keeps whatever the last use left in it.
    dlgCommonDialog->DialogTitle = title;
    dlgCommonDialog->CancelError = false;
    dlgCommonDialog->Filter = DialogFilter;
}

void frmMain::New()
{
    // Ignored while the pipeline is busy, like the other file commands.
    if (!isBusy())
        newDocument();
}

void frmMain::newDocument()
{
    // Emptying a text that is already empty changes nothing.
    if (!ctrlTextEdit->isEmpty())
        ctrlTextEdit->clear();
    // With the path cleared, the next Save asks for a name.
    DocumentPath.clear();
}

void frmMain::Open() { openDocument(Errors::Report); }
void frmMain::Save() { saveDocument(Errors::Report); }

void frmMain::tbToolBar_ButtonClick(QAction *button)
{
    // A null action, or one whose key is none of the three, does nothing.
    if (!button)
        return;
    const QString key = button->data().toString();
    if (key == QLatin1String("New"))
        New();
    else if (key == QLatin1String("Open"))
        openDocument(Errors::Ignore);
    else if (key == QLatin1String("Save"))
        saveDocument(Errors::Ignore);
}

void frmMain::openDocument(Errors errors)
{
    if (isBusy())
        return;
    prepareDialog(QStringLiteral("Open"));
    if (!dlgCommonDialog->ShowOpen() || dlgCommonDialog->FileName.isEmpty())
        return;
    // DocumentPath already names the new file while the load runs; previous is captured so the
    // callback can restore it.
    const QString previous = DocumentPath;
    DocumentPath = dlgCommonDialog->FileName;
    const QString path = DocumentPath;

    // A file that was not read is never the document's file, from the toolbar either: the
    // next Save would write the text over it.
    m_pipeline->load(path, [this, path, previous, errors](Outcome outcome, const QString &error) {
        if (outcome == Outcome::Done) {
            finishLoad(path);
            return;
        }
        DocumentPath = previous;
        // From the toolbar the path is still restored; only the message is left out.
        if (errors == Errors::Ignore)
            return;
        forms::msgBox(QStringLiteral("The file \"%1\" could not be opened.\n\n%2").arg(path, error),
                      forms::MsgBoxStyle::Critical, QString(), QString(), 0, this);
    });
}

void frmMain::finishLoad(const QString &path)
{
    // Loading is a change even when the text came out the same.
    Saved = false;
    setCaption(caption() + QStringLiteral("[ ") + path + QStringLiteral(" ]"));
    emit documentOpened(path);
}

void frmMain::saveDocument(Errors errors)
{
    if (isBusy())
        return;
    const QString previous = DocumentPath;
    // Only an untitled document asks for a name; cancelling returns with nothing changed.
    if (DocumentPath.isEmpty()) {
        prepareDialog(QStringLiteral("Save"));
        if (!dlgCommonDialog->ShowSave() || dlgCommonDialog->FileName.isEmpty())
            return;
        DocumentPath = dlgCommonDialog->FileName;
    }
    const QString path = DocumentPath;
    // The change count at the start is kept so the callback can tell whether the text changed
    // during the write.
    const quint64 changes = m_changes;
    WriteDocument(path, true, [this, errors, previous, path, changes](Outcome outcome, const QString &error) {
        if (outcome == Outcome::Done) {
            markSavedUnlessChangedSince(changes);
            return;
        }
        // A declined write always restores the path; a failed one does so only under Report, so
        // from the toolbar an untitled document whose write to a.qlt failed keeps a.qlt as its
        // path.
        if (outcome == Outcome::Declined || errors == Errors::Report)
            DocumentPath = previous;
        if (outcome == Outcome::Failed && errors == Errors::Report)
            reportWriteError(path, error, QStringLiteral("The document has not been saved."));
    });
}

void frmMain::SaveFileAs()
{
    if (isBusy())
        return;
    const QString previous = DocumentPath;
    DocumentPath.clear();
    prepareDialog(QStringLiteral("Save"));
    if (!dlgCommonDialog->ShowSave() || dlgCommonDialog->FileName.isEmpty())
        return;
    DocumentPath = dlgCommonDialog->FileName;
    const QString path = DocumentPath;
    // As in saveDocument, Saved is set afterwards only if no change came while writing.
    const quint64 changes = m_changes;
    WriteDocument(path, true, [this, previous, path, changes](Outcome outcome, const QString &error) {
        if (outcome == Outcome::Done) {
            markSavedUnlessChangedSince(changes);
            return;
        }
        // Any outcome other than Done, declining included, restores the path from before the
        // command.
        DocumentPath = previous;
        if (outcome == Outcome::Failed)
            reportWriteError(path, error, QStringLiteral("The document has not been saved."));
    });
}

bool frmMain::SaveOnClose()
{
    DocumentPath.clear();
    prepareDialog(QStringLiteral("Save"));
    dlgCommonDialog->FileName = QStringLiteral("default.qlt");
    dlgCommonDialog->ShowSave();
    // A cancel keeps the proposed name.
    DocumentPath = dlgCommonDialog->FileName;
    const QString path = DocumentPath;
    bool written = false;
    // written is captured by reference: with stepwise false the work ends before save returns, so
    // the callback has set it by the return below.
    WriteDocument(path, false, [this, path, &written](Outcome outcome, const QString &error) {
        written = outcome == Outcome::Done;
        if (!written)
            DocumentPath.clear();   // the next try asks for a name again
        if (outcome == Outcome::Failed)
            reportWriteError(path, error,
                             QStringLiteral("The window stays open so that you can save the document elsewhere."));
    });
    return written;
}

// ---- Writing

// The file holds the text as it was when the save began; what was typed while it was
// written is not in it, so the document stays unsaved then.
void frmMain::markSavedUnlessChangedSince(quint64 changes)
{
    // Example: the save began at count 7 and two keys were typed meanwhile, so the count is 9 and
    // Saved stays false.
    if (m_changes == changes)
        Saved = true;
}

void frmMain::WriteDocument(const QString &path, bool stepwise, DocumentPipeline::Finished finished)
{
    // Every write asks confirmUnrepresentable before storing characters the file cannot hold.
    m_pipeline->save(
        path, stepwise, [this](const format::Writer &writer) { return confirmUnrepresentable(writer); },
        [this, path, finished](Outcome outcome, const QString &error) {
            // documentWritten reports Done and Failed writes, never declined ones, and is emitted
            // before the caller's callback runs.
            if (outcome != Outcome::Declined)
                emit documentWritten(path, outcome == Outcome::Done);
            finished(outcome, error);
        });
}

bool frmMain::confirmUnrepresentable(const format::Writer &w)
{
    // The message shows the count, the first such character, its code point as at least four
    // lowercase hexadecimal digits (0x1F600 gives 1f600) and its line.
    const char32_t first = w.firstUnrepresentable();
    const QString example = QString::fromUcs4(&first, 1);
    const QString text =
        QStringLiteral("This document holds %1 character(s) that a document file cannot store, "
                       "the first being \"%2\" (U+%3) on line %4.\n\n"
                       "They will be saved as question marks. Save anyway?")
            .arg(w.unrepresentable())
            .arg(example)
            .arg(uint(w.firstUnrepresentable()), 4, 16, QLatin1Char('0'))
            .arg(w.firstUnrepresentableLine());
    // Only Yes writes; any other answer declines the save.
    return forms::msgBox(text,
                         forms::MsgBoxStyle::YesNo | forms::MsgBoxStyle::Exclamation
                             | forms::MsgBoxStyle::DefaultButton2,
                         QString(), QString(), 0, this)
           == forms::MsgBoxResult::Yes;
}

void frmMain::reportWriteError(const QString &path, const QString &error, const QString &consequence)
{
    // Three paragraphs: the path, the error, then what follows from it for the user.
    forms::msgBox(QStringLiteral("The document could not be saved to \"%1\".\n\n%2\n\n%3").arg(path, error, consequence),
                  forms::MsgBoxStyle::Critical, QString(), QString(), 0, this);
}

void frmMain::showBusy(bool busy)
{
    // A save writes what the text was when it began, so typing goes on meanwhile; a load
    // replaces the text when it is done, so until then there is nothing to type into.
    const bool loading = busy && m_pipeline->isLoading();
    // Only a load makes the text read-only and disables Cut and Paste; Copy stays usable.
    ctrlTextEdit->setReadOnly(loading);
    for (QAction *a : {cut, paste})
        a->setEnabled(!loading);
    // The four file commands and the toolbar are disabled for a save as well as a load.
    for (QAction *a : {mnuFileNew, mnuFileOpen, mnuFileSave, saveas})
        a->setEnabled(!busy);
    tbToolBar->setEnabled(!busy);
    forms::setMousePointer(this, loading ? 11 : busy ? 13 : 0);
    // Re-emitted for listeners outside the window.
    emit busyChanged(busy);
}

// ---- Clipboard

namespace {
// The clipboard is emptied, then given the selection (or nothing).
void copySelection(const TextArea *textArea)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(textArea->selectedText());
}
} // namespace

void frmMain::Cut()
{
    copySelection(ctrlTextEdit);
    // Without a selection, Cut only touches the clipboard.
    if (ctrlTextEdit->hasSelection())
        ctrlTextEdit->insertPlainText(QString());
}

void frmMain::Copy() { copySelection(ctrlTextEdit); }

void frmMain::Paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard still reaches insertPlainText when a selection exists.
    if (text.isEmpty() && !ctrlTextEdit->hasSelection())
        return;
    ctrlTextEdit->insertPlainText(text);
}

// ---- Help

void frmMain::showAbout()
{
    // The editor's own About box, owned by this window, which waits until it closes.
    (new about::frmAbout(about::Configuration::Editor, this))->showModal(this);
}

} // namespace editor
