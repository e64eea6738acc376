#include "editor/documentfile.h"
#include "editor/docformat.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace editor {

QString decodeDocument(const QByteArray &bytes)
{
    const std::string fields = format::readFields(std::string_view(bytes.constData(), size_t(bytes.size())));
    QString text(qsizetype(fields.size()), Qt::Uninitialized);
    const std::size_t n = format::decodeText(fields, reinterpret_cast<char16_t *>(text.data()));
    text.truncate(qsizetype(n));
    return text;
}

ReadResult readDocumentFile(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    if (info.isDir()) {
        result.error = QStringLiteral("It is a folder, not a file.");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.size() > MaxDocumentFileSize) {
        result.error = QStringLiteral("The file is %1 MB long; the editor opens files of up to %2 MB.")
                           .arg(file.size() / (1024 * 1024))
                           .arg(MaxDocumentFileSize / (1024 * 1024));
        return result;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    file.close();
    result.text = decodeDocument(bytes);
    result.ok = true;
    return result;
}

FileReplacement::FileReplacement(const QString &path) : m_path(path), m_file(std::make_unique<QSaveFile>(path)) {}

FileReplacement::~FileReplacement() = default;   // an uncommitted temporary file goes with it

bool FileReplacement::open()
{
    if (QFileInfo(m_path).isDir()) {
        m_error = QStringLiteral("There is a folder of that name.");
        return false;
    }
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

bool FileReplacement::write(const char *data, qsizetype size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file->write(data + done, size - done);
        if (n <= 0) {
            m_error = m_file->errorString();
            cancel();
            return false;
        }
        done += n;
    }
    return true;
}

bool FileReplacement::commit()
{
    if (!m_file->commit()) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

void FileReplacement::cancel()
{
    if (!m_file->isOpen())
        return;
    m_file->cancelWriting();
    m_file->commit();   // only removes the temporary file now
}

WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    WriteResult result;
    FileReplacement file(path);
    result.ok = file.open() && file.write(bytes.constData(), bytes.size()) && file.commit();
    if (!result.ok)
        result.error = file.error();
    return result;
}

} // namespace editor
