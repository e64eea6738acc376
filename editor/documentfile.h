#pragma once
// Moving document files between disk and the text area's form of the text (lines
// separated by LF), in the document file format of docformat.h.
#include "editor/codepage.h"
#include <QByteArray>
#include <QString>
#include <memory>

class QSaveFile;

namespace editor {

struct ReadResult {
    bool ok = false;
    QString text;        // the fields, each followed by a line break
    QString error;       // why the file could not be read
};

// Reads and decodes a whole document file in the code page. Any file that fits in memory
// is read; one longer than the computer's memory, or one that runs out of memory on the
// way, gives an error instead. Safe to run away from the window's thread.
ReadResult readDocumentFile(const QString &path,
                            const format::CodePage &codePage = format::CodePage::windows1252());

// The text as the reader returns it, from the file's bytes.
QString decodeDocument(const QByteArray &bytes, const format::CodePage &codePage = format::CodePage::windows1252());

struct WriteResult {
    bool ok = false;
    QString error;
};

// A file written in pieces and put in place by commit(). Where it can, the new content
// goes to a temporary file in the same folder that is renamed over the file, so the old
// file stays whole until the new one is complete. Where that rename would do harm or
// cannot be done, the content is kept until commit() and then written over the file in
// place: when the file has other hard links (they would keep the old content), and when
// the folder takes no new file (a writable file in a folder the user may not write). A
// symbolic link is written through to the file it points to and stays a link. A failure
// or cancel() before commit() leaves the file as it was. Made on the window's thread, it
// may be written and committed on another, one step at a time.
class FileReplacement {
public:
    explicit FileReplacement(const QString &path);
    ~FileReplacement();
    bool open();
    bool write(const char *data, qsizetype size);
    bool commit();
    void cancel();
    const QString &error() const { return m_error; }
    // Whether commit() writes over the file in place rather than renaming a new one over it.
    bool inPlace() const { return m_inPlace; }

private:
    bool openInPlace();
    bool commitInPlace();

    QString m_path;     // as given
    QString m_target;   // the file itself, symbolic links followed
    std::unique_ptr<QSaveFile> m_file;
    bool m_inPlace = false;
    QByteArray m_pending;   // written in place by commit()
    QString m_error;
};

// Writes the bytes to `path` through a FileReplacement. Safe to run away from the window's
// thread.
WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace editor
