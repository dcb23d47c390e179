/*
 * Gives the program its operating-system services: folders, network identity, sound, opening
 * documents, starting programs, file writing and folder listing. Most functions stand alone. Those
 * that open, launch or end something share the test flags and records kept at file level, which
 * the ApplicationTest and DocumentTest functions set and read, so that a test sees the request
 * instead of its effect. The two file writers take the same path: a hidden temporary file in the
 * target's own folder, written, flushed and closed, then renamed over the target, and the folder
 * flushed last. Their failures leave as an Exception with a French text.
 */
#include "System.h"

#include "Exceptions.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMediaDevices>
#include <QMimeDatabase>
#include <QNetworkInterface>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QThread>
#include <QTranslator>
#include <QUrl>

#include <ZXing/ZXVersion.h>
#include <openssl/opensslv.h>
#include <qpdf/DLL.h>
#include <xlsxwriter.h>
#include <zipconf.h>

#include <cstdio>  // jconfig.h needs FILE and size_t
#include <jconfig.h>

#include <exception>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemDirectory()
{
    QString dir = qEnvironmentVariable("TALVEN_SYSTEM_DIR");
    // An unset variable and an empty one both give the default. The trimming that follows stops at
    // one character, so "/srv/conf//" becomes "/srv/conf" while "/" stays the root.
    if (dir.isEmpty()) dir = QStringLiteral("/etc/talven");
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    return dir;
}

QString ComputerName()
{
    return QHostInfo::localHostName();
}

QString FirstIPv4Address()
{
    QString loopback;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& itf : interfaces) {
        const auto flags = itf.flags();
        // Both flags are required: an interface may be enabled (IsUp) without being operational
        // (IsRunning).
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)) continue;
        for (const QNetworkAddressEntry& e : itf.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
            if (a.isLoopback()) {
                if (loopback.isEmpty()) loopback = a.toString();
                continue;
            }
            return a.toString();
        }
    }
    return loopback;
}

QString TempDirectory()
{
    QString dir = qEnvironmentVariable("TMPDIR");
    // A variable naming a folder that does not exist counts as unset, so the caller is not sent to
    // a missing folder.
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QStringLiteral("/tmp");
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

void RunOnMainThread(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call made from the main thread to itself would wait forever, so the work
    // runs directly there.
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    // An exception must not escape into the main thread's event loop: it is caught there, kept
    // here and raised again in the thread that asked. Capturing local variables by reference is
    // sound because that thread stays blocked until the work is done.
    std::exception_ptr erreur;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                work();
            } catch (...) {
                erreur = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erreur) std::rethrow_exception(erreur);
}

void PlaySoundFile(const QString& path)
{
    // Played by the main thread, whichever thread asks.
    RunOnMainThread([&path] {
        if (!QFile::exists(path)) return;
        if (QMediaDevices::audioOutputs().isEmpty()) return;
        // One effect at a time: a new sound cuts the one playing.
        static std::unique_ptr<QSoundEffect> effect;
        // play() returns before the sound is over, so the effect has to outlive this call; a local
        // object would be destroyed at once and cut the sound.
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        effect->play();
    });
}

namespace {
bool terminateTestMode = false;
bool documentTestMode = false;
// Has an effect only while documentTestMode is on.
bool documentSansProgramme = false;
int terminateRequests = 0;
// Filled in test mode by OpenDocument, and by LancerPremierProgramme with the path of the program
// it found.
QStringList documentsOpened;
} // namespace

bool OpenDocument(const QString& path)
{
    // Made absolute because a file URL built from a relative path would not designate the file,
    // and so that tests compare full paths.
    const QString absolu = QFileInfo(path).absoluteFilePath();
    if (documentTestMode) {
        // A refused opening leaves no record.
        if (documentSansProgramme) return false;
        documentsOpened << absolu;
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolu));
}

bool ProgrammePourDocument(const QString& path)
{
    if (documentTestMode) return !documentSansProgramme;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Without the desktop's tools, opening is the only way to know.
    if (xdgMime.isEmpty()) return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess requete;
    requete.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    // Also false when the process could not start, so that case too is answered with true, after
    // at most five seconds of waiting plus one for the kill.
    if (!requete.waitForFinished(5000)) {
        requete.kill();
        requete.waitForFinished(1000);
        return true;  // the desktop did not answer in time: let the opening try
    }
    // Both conditions count: an exit code of 0 with blank output means that no default application
    // is known for the type.
    return requete.exitCode() == 0 && !requete.readAllStandardOutput().trimmed().isEmpty();
}

void ApplicationTerminate()
{
    // Counted before the mode is looked at, so requests outside test mode add to the total too.
    ++terminateRequests;
    if (terminateTestMode) return;
    // exit() only tells the event loop to leave and then returns: the caller's code goes on
    // running after this call.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

namespace ApplicationTest {
void Enable(bool on) { terminateTestMode = on; }
int TerminateRequests() { return terminateRequests; }
void Reset() { terminateRequests = 0; }
} // namespace ApplicationTest

QString LancerPremierProgramme(const QStringList& programmes, bool& demarre)
{
    // Set first, so that an empty result always comes with false.
    demarre = false;
    for (const QString& programme : programmes) {
        const QString chemin = QStandardPaths::findExecutable(programme);
        if (chemin.isEmpty()) continue;
        if (documentTestMode) documentsOpened << chemin;
        // In test mode the || stops before startDetached. The search ends at the first program
        // found even if it does not start: a path returned with demarre false means found but not
        // started, and the later names are not tried.
        demarre = documentTestMode || QProcess::startDetached(chemin, {});
        return chemin;
    }
    return QString();
}

QString RefusFichierALire(const QString& chemin)
{
    // The order of the checks matters, since each message supposes the earlier ones passed: a
    // missing path would also fail isFile and isReadable, and a folder would be reported as merely
    // "not a file". Trimming serves only to detect a blank path; the path is then examined as
    // given.
    if (chemin.trimmed().isEmpty()) return QStringLiteral("Aucun fichier sélectionné.");
    const QFileInfo info(chemin);
    const QString nom = QDir::toNativeSeparators(chemin);
    if (!info.exists()) return QStringLiteral("Le fichier « %1 » n'existe pas.").arg(nom);
    if (info.isDir()) return QStringLiteral("« %1 » est un dossier, pas un fichier.").arg(nom);
    if (!info.isFile()) return QStringLiteral("« %1 » n'est pas un fichier.").arg(nom);
    if (!info.isReadable()) return QStringLiteral("Le fichier « %1 » ne peut pas être lu : vous n'avez pas le droit de le lire.").arg(nom);
    return QString();
}

namespace DocumentTest {
void Enable(bool on) { documentTestMode = on; }
QStringList Opened() { return documentsOpened; }
void SansProgramme(bool sans) { documentSansProgramme = sans; }
void Reset()
{
    // The records and the "no program" answer go back to their defaults, but the test mode itself
    // stays as Enable left it.
    documentsOpened.clear();
    documentSansProgramme = false;
}
} // namespace DocumentTest

bool InstallQtFrenchTranslations(QCoreApplication& app)
{
    // qt_fr gathers the French texts of every Qt module the program uses (qtbase, qtmultimedia).
    auto* translator = new QTranslator(&app);
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Tries the combined catalogue first, then the one of qtbase alone. The translator belongs to
    // the application, which frees it at the end; only the failing path deletes it by hand.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"), QStringLiteral("_"), dossier)
        && !translator->load(QStringLiteral("qtbase_fr"), dossier)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QList<TBibliotheque> BibliothequesUtilisees()
{
    // Qt's version is read from the library at run time, the others from macros of the headers at
    // build time; an empty version means none is given here. The libjpeg-turbo number packs three
    // parts in thousands: 2001005 gives 2, then 2001 % 1000 = 1, then 5, hence "2.1.5".
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("LGPL 3")},
        {QStringLiteral("MariaDB Connector/C (pilote SQL de Qt)"), QString(), QStringLiteral("LGPL 2.1")},
        {QStringLiteral("OpenSSL"), QStringLiteral(OPENSSL_VERSION_STR), QStringLiteral("Apache 2.0")},
        {QStringLiteral("QPDF"), QStringLiteral(QPDF_VERSION), QStringLiteral("Apache 2.0")},
        {QStringLiteral("libxlsxwriter"), QStringLiteral(LXW_VERSION), QStringLiteral("BSD 2 clauses")},
        {QStringLiteral("libzip"), QStringLiteral(LIBZIP_VERSION), QStringLiteral("BSD 3 clauses")},
        {QStringLiteral("xlrd (lecture des classeurs .xls)"), QString(), QStringLiteral("BSD 3 clauses")},
        {QStringLiteral("libjpeg-turbo (contrôle des images JPEG)"),
         QStringLiteral("%1.%2.%3")
             .arg(LIBJPEG_TURBO_VERSION_NUMBER / 1000000)
             .arg(LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000)
             .arg(LIBJPEG_TURBO_VERSION_NUMBER % 1000),
         QStringLiteral("IJG et BSD 3 clauses")},
        {QStringLiteral("ZXing-C++"),
         QStringLiteral("%1.%2.%3").arg(ZXING_VERSION_MAJOR).arg(ZXING_VERSION_MINOR).arg(ZXING_VERSION_PATCH),
         QStringLiteral("Apache 2.0")},
    };
}

void WritePrivateFile(const QString& path, const QByteArray& content)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // The same folder means the same file system, without which rename could not replace the
    // target. mkstemp rewrites the six X in this buffer, so temp holds the real name afterwards.
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // Reads errno before anything else, so no call that may change it can stand between the
    // failure and fail(). It always throws: the code after a call to it is not reached.
    auto fail = [&](const char* what) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        throw Exception(QStringLiteral("Impossible d'écrire le fichier %1 (%2 : %3).")
                            .arg(QDir::toNativeSeparators(path), QString::fromLatin1(what), reason));
    };
    const int fd = ::mkstemp(temp.data());  // created with mode 0600
    if (fd < 0) fail("création");
    // Closing and removing the file may overwrite errno, hence the copy put back before fail()
    // reads it.
    auto abandon = [&](const char* what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.constData());
        errno = saved;
        fail(what);
    };
    if (::fchmod(fd, 0600) != 0) abandon("droits");
    qsizetype done = 0;
    while (done < content.size()) {
        // write may take only part of the bytes: if 4096 of 10000 are accepted, the next turn
        // starts at offset 4096 with 5904 left. Empty content skips the loop and gives an empty
        // file.
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, otherwise the loop could turn forever without progress.
        if (n <= 0) abandon("écriture");
        done += n;
    }
    // Flushed before the rename, so that after a power cut the final name does not point to
    // content that never reached the disk.
    if (::fsync(fd) != 0) abandon("écriture sur le disque");
    // Does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.constData());
        errno = saved;
        fail("fermeture");
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int saved = errno;
        ::unlink(temp.constData());
        errno = saved;
        fail("remplacement");
    }
    // Flushing the folder makes the rename itself durable. A failure here is not raised, as the
    // new file is already in place.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

QString RaisonErreurFichier(int erreur)
{
    switch (erreur) {
    case EACCES:
    case EPERM: return QStringLiteral("Vous n'avez pas le droit d'écrire à cet endroit.");
    // An exhausted disk quota, on systems that have that code, is told as a full disk.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("Le disque est plein.");
    case EROFS: return QStringLiteral("Le disque ou la clé est en lecture seule.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Le dossier n'existe pas.");
    case EISDIR: return QStringLiteral("Un dossier porte ce nom.");
    case ENAMETOOLONG: return QStringLiteral("Le nom du fichier est trop long.");
    case EIO: return QStringLiteral("Le disque a signalé une erreur de lecture ou d'écriture.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Trop de fichiers sont ouverts.");
    default: return QStringLiteral("Le système a refusé l'opération (erreur %1).").arg(erreur);
    }
}

namespace {
// Called after each temporary file of WriteFilesAllOrNone is written and closed (tests only).
std::function<void(const QString&)> apresFichierTemporaire;
} // namespace

namespace FichiersTest {
void ApresFichierTemporaire(std::function<void(const QString& Temporaire)> Crochet)
{
    apresFichierTemporaire = std::move(Crochet);
}
} // namespace FichiersTest

// Works in three phases: write every temporary file; for each target, move the former file aside
// and the new one in; then delete the former files and flush the folders. TEtat notes how far each
// file has gone, and annuler undoes exactly that, so each field must change right after the step
// it describes.
void WriteFilesAllOrNone(const QList<TFichierAEcrire>& fichiers)
{
    struct TEtat {
        // An empty temp or sauvegarde means there is nothing of that kind to undo.
        QByteArray cible, temp, sauvegarde;  // sauvegarde: the former file while the new one takes its place
        bool place = false;
    };
    // One entry per file in the same order, which lets the second phase pair etats[i] with
    // fichiers[i].
    std::vector<TEtat> etats;
    std::vector<QByteArray> abandonnes;  // empty place-holders that could not be removed
    const auto nom = [](const QByteArray& chemin) { return QDir::toNativeSeparators(QFile::decodeName(chemin)); };
    // Undoes what was done; what stays behind (the folder turned read-only half-way, say) is told,
    // a line each, so that the user may tidy the folder.
    auto annuler = [&] {
        QStringList restes;
        for (TEtat& e : etats) {
            // Renaming the former file back replaces the new one in a single step, so the new one
            // needs no removal of its own.
            if (!e.sauvegarde.isEmpty()) {
                // The former file takes its place back, over the new one when it is there.
                if (::rename(e.sauvegarde.constData(), e.cible.constData()) == 0) e.place = false;
                else if (e.place)
                    restes << QStringLiteral("Le fichier %1 contient déjà la nouvelle version ; l'ancienne est conservée sous le nom %2.")
                                  .arg(nom(e.cible), nom(e.sauvegarde));
                else
                    restes << QStringLiteral("L'ancien fichier %1 est conservé sous le nom %2.").arg(nom(e.cible), nom(e.sauvegarde));
            } else if (e.place && ::unlink(e.cible.constData()) != 0 && errno != ENOENT) {
                restes << QStringLiteral("Le fichier %1 a été écrit mais n'a pas pu être retiré : supprimez-le.").arg(nom(e.cible));
            }
            // ENOENT means the file is already gone, which is the wanted result, so it is not
            // reported.
            if (!e.temp.isEmpty() && ::unlink(e.temp.constData()) != 0 && errno != ENOENT)
                restes << QStringLiteral("Le fichier temporaire caché %1 n'a pas pu être supprimé : supprimez-le.").arg(nom(e.temp));
        }
        for (const QByteArray& a : abandonnes)
            restes << QStringLiteral("Le fichier temporaire caché %1 n'a pas pu être supprimé : supprimez-le.").arg(nom(a));
        return restes;
    };
    // Takes the error number by value because the system calls of annuler change errno. It always
    // throws.
    auto echec = [&](const QString& chemin, int erreur) {
        const QStringList restes = annuler();
        QString message =
            QStringLiteral("Impossible d'écrire le fichier %1.\n%2").arg(QDir::toNativeSeparators(chemin), RaisonErreurFichier(erreur));
        for (const QString& r : restes) message += QLatin1Char('\n') + r;
        throw Exception(message);
    };
    for (const TFichierAEcrire& f : fichiers) {
        const QFileInfo info(f.Chemin);
        etats.push_back({QFile::encodeName(info.absoluteFilePath()), {}, {}});
        // Codes chosen by hand, as no system call has failed: a folder gives "Un dossier porte ce
        // nom.", anything else that is not a regular file gives the missing-right reason.
        if (info.exists() && !info.isFile()) echec(f.Chemin, info.isDir() ? EISDIR : EACCES);
        QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) echec(f.Chemin, errno);
        // Recorded only once mkstemp has succeeded; before that the name is a mere pattern and no
        // file exists to remove.
        etats.back().temp = temp;
        // Only closes the descriptor; the temporary file itself is removed by annuler, through
        // echec.
        auto abandon = [&] {
            const int erreur = errno;
            ::close(fd);
            echec(f.Chemin, erreur);
        };
        // mkstemp creates the file for its owner alone; these files must be readable by other
        // users.
        if (::fchmod(fd, 0644) != 0) abandon();
        qsizetype fait = 0;
        while (fait < f.Contenu.size()) {
            const ssize_t n = ::write(fd, f.Contenu.constData() + fait, size_t(f.Contenu.size() - fait));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) abandon();
            fait += n;
        }
        if (::fsync(fd) != 0) abandon();
        if (::close(fd) != 0) echec(f.Chemin, errno);
        if (apresFichierTemporaire) apresFichierTemporaire(QFile::decodeName(temp));
    }
    // Every file is written: the former ones step aside, the new ones take their places.
    for (qsizetype i = 0; i < fichiers.size(); ++i) {
        TEtat& e = etats[size_t(i)];
        if (QFileInfo::exists(fichiers[i].Chemin)) {
            const QFileInfo info(fichiers[i].Chemin);
            QByteArray sauvegarde =
                QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".ancien.XXXXXX"));
            // Creates an empty file only to reserve a unique name, which the rename below then
            // overwrites with the former file.
            const int fd = ::mkstemp(sauvegarde.data());
            if (fd < 0) echec(fichiers[i].Chemin, errno);
            ::close(fd);
            if (::rename(e.cible.constData(), sauvegarde.constData()) != 0) {
                const int erreur = errno;
                if (::unlink(sauvegarde.constData()) != 0 && errno != ENOENT) abandonnes.push_back(sauvegarde);
                echec(fichiers[i].Chemin, erreur);
            }
            // Set only now that the former file really bears this name. Any earlier, annuler would
            // rename the empty place-holder over the intact target; that is why a place-holder
            // left behind goes to abandonnes instead.
            e.sauvegarde = sauvegarde;
        }
        // If this fails, the target's name is vacant and annuler brings the former file back from
        // sauvegarde.
        if (::rename(e.temp.constData(), e.cible.constData()) != 0) echec(fichiers[i].Chemin, errno);
        // The hidden name no longer exists; from now on undoing concerns the target, through
        // place.
        e.temp.clear();
        e.place = true;
    }
    // Reached only when every new file is in place: deleting the former ones any sooner would make
    // undoing impossible. Nothing raises from here on.
    for (TEtat& e : etats)
        if (!e.sauvegarde.isEmpty()) ::unlink(e.sauvegarde.constData());
    for (const TFichierAEcrire& f : fichiers) {
        const int dir = ::open(QFile::encodeName(QFileInfo(f.Chemin).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

QList<TEntreeDossier> ChercherDansDossier(const QString& dossier, const QString& motif)
{
    QDir dir(dossier);
    dir.setNameFilters({motif});
    // The name filter applies to sub-folders as well: "*.jpg" does not list a folder called
    // "photos". A folder that does not exist gives an empty list, not an error.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QList<TEntreeDossier> out;
    // Name filters of QDir ignore the letter case.
    for (const QFileInfo& fi : dir.entryInfoList()) out.append({fi.fileName(), fi.isDir()});
    return out;
}
