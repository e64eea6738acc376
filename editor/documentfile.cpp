#include "editor/documentfile.h"
#include "editor/docformat.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <new>
#include <stdexcept>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace editor {

namespace {

// The computer's memory in bytes, or 0 when it cannot be told.
qint64 physicalMemory()
{
#if defined(Q_OS_UNIX) && defined(_SC_PHYS_PAGES)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return qint64(pages) * pageSize;
#endif
    return 0;
}

// Whether the file has names besides this one, which a new file renamed over it would
// leave with the old content.
bool hasOtherLinks(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_nlink > 1;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// The file a path names once symbolic links are followed; a link to a file that does not
// exist yet names that file.
QString followLinks(const QString &path)
{
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

} // namespace

QString decodeDocument(const QByteArray &bytes, const format::CodePage &codePage)
{
    const std::string fields = format::readFields(std::string_view(bytes.constData(), size_t(bytes.size())));
    QString text(qsizetype(fields.size()), Qt::Uninitialized);
    const std::size_t n = codePage.decode(fields, reinterpret_cast<char16_t *>(text.data()));
    text.truncate(qsizetype(n));
    return text;
}

ReadResult readDocumentFile(const QString &path, const format::CodePage &codePage)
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
    const qint64 memory = physicalMemory();
    const qint64 megabytes = file.size() / (1024 * 1024);
    if (memory > 0 && file.size() > memory) {
        result.error = QStringLiteral("The file is %1 MB long, more than the memory of this computer (%2 MB).")
                           .arg(megabytes)
                           .arg(memory / (1024 * 1024));
        return result;
    }
    const QString outOfMemory =
        QStringLiteral("There is not enough free memory to open it: the file is %1 MB long.").arg(megabytes);
    try {
        const qint64 expected = file.isSequential() ? -1 : file.size();
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            result.error = file.errorString();
            return result;
        }
        // A file read short would open as less than it holds, and the next Save would cut it.
        if (expected >= 0 && bytes.size() != expected) {
            result.error = QStringLiteral("The file could not be read whole.");
            return result;
        }
        file.close();
        result.text = decodeDocument(bytes, codePage);
    } catch (const std::bad_alloc &) {
        result.error = outOfMemory;
        return result;
    } catch (const std::length_error &) {
        result.error = outOfMemory;
        return result;
    }
    result.ok = true;
    return result;
}

FileReplacement::FileReplacement(const QString &path) : m_path(path) {}

FileReplacement::~FileReplacement() = default;   // an uncommitted temporary file goes with it

bool FileReplacement::open()
{
    if (QFileInfo(m_path).isDir()) {
        m_error = QStringLiteral("There is a folder of that name.");
        return false;
    }
    m_target = followLinks(m_path);
    if (QFileInfo(m_target).isDir()) {
        m_error = QStringLiteral("There is a folder of that name.");
        return false;
    }
    if (hasOtherLinks(m_target))
        return openInPlace();
    m_file = std::make_unique<QSaveFile>(m_target);
    if (m_file->open(QIODevice::WriteOnly))
        return true;
    // No new file in that folder, but the file itself may still be written.
    if (QFileInfo::exists(m_target)) {
        m_file.reset();
        return openInPlace();
    }
    m_error = m_file->errorString();
    return false;
}

bool FileReplacement::openInPlace()
{
    m_inPlace = true;
    // Nothing is changed yet: this only finds out early whether the file takes writing.
    QFile file(m_target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool FileReplacement::write(const char *data, qsizetype size)
{
    if (m_inPlace) {
        try {
            m_pending.append(data, size);
        } catch (const std::bad_alloc &) {
            m_error = QStringLiteral("There is not enough memory to save the document.");
            return false;
        }
        return true;
    }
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
    if (m_inPlace)
        return commitInPlace();
    if (!m_file->commit()) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

// Written from the start without emptying the file first and cut to length after, so a
// text no longer than the old one needs no more room on the disk than the file has.
bool FileReplacement::commitInPlace()
{
    QFile file(m_target);
    if (!file.open(QIODevice::ReadWrite)) {
        m_error = file.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < m_pending.size()) {
        const qint64 n = file.write(m_pending.constData() + done, m_pending.size() - done);
        if (n <= 0) {
            m_error = file.errorString();
            return false;
        }
        done += n;
    }
    if (!file.resize(m_pending.size()) || !file.flush()) {
        m_error = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    ::fsync(file.handle());
#endif
    m_pending.clear();
    return true;
}

void FileReplacement::cancel()
{
    if (m_inPlace) {
        m_pending.clear();
        return;
    }
    if (!m_file || !m_file->isOpen())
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
