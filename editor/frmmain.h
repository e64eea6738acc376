#pragma once
// The editor's one window: menus, toolbar, text area, status bar, the document state
// and the file commands that move the document between the text area and a file.
#include "editor/documentpipeline.h"
#include "editor/textarea.h"
#include "editor/widgets.h"
#include "forms/controls.h"
#include "forms/form.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

namespace editor {

class frmMain : public forms::Form {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    QMenuBar *menuBar;
    QMenu *mnuFile;
    QAction *mnuFileNew, *mnuFileOpen, *mnuFileSave, *saveas, *mnuFileExit;
    QMenu *edit;
    QAction *cut, *copy, *paste;
    QMenu *mnuHelp;
    QAction *mnuHelpAbout;
    QToolBar *tbToolBar;
    ImageList *imlToolbarIcons;
    TextArea *ctrlTextEdit;
    StatusBar *sbStatusBar;
    CommonDialog *dlgCommonDialog;
    forms::MultiLineTextBox *Text1;

    // The document state.
    QString DocumentPath;
    bool Saved = true;

    // The file commands as the menus run them: a file error gets a message box and the
    // document keeps the path it had.
    void New();
    void Open();
    void Save();
    void SaveFileAs();
    // The closing sequence's save when the document has no file yet. Returns false when
    // nothing was written (the window then stays open, so the text is not lost).
    bool SaveOnClose();
    // The toolbar's dispatch: runs New, Open or Save by the button's key, ignoring errors.
    void tbToolBar_ButtonClick(QAction *button);

    void Cut();
    void Copy();
    void Paste();

    // The area below the menu bar, in the window's coordinates.
    QRect innerArea() const;

    // Large documents are read and written on a thread by the pipeline, so the window
    // keeps answering; meanwhile the file commands wait. The text takes typing during a
    // save and is read-only during a load.
    bool isBusy() const { return m_pipeline->isBusy(); }
    static void setStepSize(qsizetype characters) { DocumentPipeline::setStepSize(characters); }
    static qsizetype stepSize() { return DocumentPipeline::stepSize(); }

    // The text area's content in the document file format.
    QByteArray documentBytes() const { return m_pipeline->documentBytes(); }

signals:
    void busyChanged(bool busy);
    void documentOpened(const QString &path);
    void documentWritten(const QString &path, bool ok);

protected:
    void formLoad() override;
    void formUnload() override;
    void formResize() override;

private:
    enum class Errors { Report, Ignore };
    using Outcome = DocumentPipeline::Outcome;

    void noteChange();
    void markSavedUnlessChangedSince(quint64 changes);
    void prepareDialog(const QString &title);
    void newDocument();
    void openDocument(Errors errors);
    void saveDocument(Errors errors);
    void finishLoad(const QString &path);
    // Writes the document to path; `finished` runs once the file is written, or not.
    // `stepwise` lets a large document be encoded and written while the window goes on.
    void WriteDocument(const QString &path, bool stepwise, DocumentPipeline::Finished finished);
    bool confirmUnrepresentable(const format::Writer &writer);
    void reportWriteError(const QString &path, const QString &error, const QString &consequence);
    void showBusy(bool busy);
    void savePlacement();
    void applyStoredPlacement();
    void showAbout();

    QWidget *m_inner;
    DocumentPipeline *m_pipeline;
    // Every change that makes the document unsaved counts here, so a save knows whether
    // the text changed while it was written.
    quint64 m_changes = 0;
};

} // namespace editor
