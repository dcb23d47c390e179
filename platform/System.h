#pragma once
// Stand-ins for the operating-system services the program uses: the folder of the settings file,
// the workstation's name and address, sounds, the temporary folder, opening documents, and ending
// the program through one routine that tests can observe.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;

// Folder of the settings file: $TALVEN_SYSTEM_DIR, else /etc/talven (no trailing separator).
QString SystemDirectory();
// The workstation's computer name.
QString ComputerName();
// The first IPv4 address of an active network interface that is not the loopback; the loopback
// address when there is no other; empty when the machine has no IPv4 address at all.
QString FirstIPv4Address();
// The temporary folder: $TMPDIR, else /tmp; with a trailing "/".
QString TempDirectory();
// Writes a file readable and writable by its owner only (mode 0600), atomically: a temporary file
// in the same folder, written, flushed to disk and closed, then renamed over the file. Every step is
// checked; on any failure the temporary file is removed, the former file stays as it was, and an
// Exception is raised.
void WritePrivateFile(const QString& path, const QByteArray& content);
// One file of a set written together: its path and its whole content.
struct TFichierAEcrire {
    QString Chemin;
    QByteArray Contenu;
};
// Writes a set of files all or none: each is first written to a hidden temporary file beside it
// and flushed to disk, then all replace their targets; on any failure every file written is
// removed, every former file is put back, and an Exception is raised whose message names the file
// and gives the reason in French on a line of its own, then names, a line each, what could not be
// removed or put back (a folder turned read-only half-way keeps the temporary files written).
void WriteFilesAllOrNone(const QList<TFichierAEcrire>& fichiers);
// Test hook of WriteFilesAllOrNone: Crochet is called with the path of each temporary file once it
// is written and closed (an empty function: nothing is called).
namespace FichiersTest {
void ApresFichierTemporaire(std::function<void(const QString& Temporaire)> Crochet);
} // namespace FichiersTest
// The French reason of a failed file operation, from the system's error number.
QString RaisonErreurFichier(int erreur);
// Runs work on the program's main thread and returns once it is done: at once when called there
// (or before the application exists), else through the main thread's event loop, which must be
// running or be processed meanwhile (a batch's worker thread waits while the main thread turns its
// progress loop). Windows and sounds are only ever touched this way from another thread.
void RunOnMainThread(const std::function<void()>& work);
// Plays a sound file asynchronously when it exists and an audio output is there; silent otherwise.
void PlaySoundFile(const QString& path);
// Opens a document or a program with the desktop's default handler; false when it could not. In
// the test mode of DocumentTest nothing is opened: the path is recorded (absolute) and the call
// succeeds.
bool OpenDocument(const QString& path);
// Whether the workstation has a program to open this document: the desktop's default application
// for its kind of file (as xdg-mime tells it), or, where the desktop cannot be asked, whether
// anything could open it. In the test mode of DocumentTest, what the test said (true unless told).
bool ProgrammePourDocument(const QString& path);

// Loads Qt's own French texts (standard dialogs, command-line help) into the application: false
// when the translation files are not installed, and Qt then speaks English.
bool InstallQtFrenchTranslations(QCoreApplication& app);

// A library the program is built on: its name, the version it was built with, its licence.
struct TBibliotheque {
    QString Nom;
    QString Version;
    QString Licence;
};
QList<TBibliotheque> BibliothequesUtilisees();

// Asks the program to end. In test mode the request is only counted.
void ApplicationTerminate();
namespace ApplicationTest {
void Enable(bool on);
int TerminateRequests();
void Reset();
} // namespace ApplicationTest

// Starts, detached, the first of the programs (names without a folder) found in the folders of
// PATH: the path of the one found (empty when none is there), and in demarre whether it started.
// In the test mode of DocumentTest nothing is started: the path found is recorded as a document
// opened (Opened) and counts as started.
QString LancerPremierProgramme(const QStringList& programmes, bool& demarre);

// Why a path typed or chosen for reading cannot be read, in French, naming it: it is empty, it names
// nothing, a folder or something else that is no file, or a file this user may not read. Empty when
// the file can be read.
QString RefusFichierALire(const QString& chemin);

// Test mode of OpenDocument: nothing is opened, the paths asked for are recorded (absolute).
namespace DocumentTest {
void Enable(bool on);
QStringList Opened();
// The workstation the test plays has no program for any document: ProgrammePourDocument and
// OpenDocument answer false (until Reset).
void SansProgramme(bool sans);
void Reset();
} // namespace DocumentTest

// One entry of a folder found by ChercherDansDossier.
struct TEntreeDossier {
    QString Nom;           // the name inside the folder
    bool Dossier = false;  // a sub-folder rather than a file
};
// The entries of `dossier` whose name matches the wildcard `motif` ("*.jpg"), the letter case
// ignored as the school's workstations do; hidden and read-only entries included, "." and ".."
// left out, in name order.
QList<TEntreeDossier> ChercherDansDossier(const QString& dossier, const QString& motif);
