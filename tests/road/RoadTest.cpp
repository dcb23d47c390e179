// The first term of a new school, the way its staff live it, through the program's own forms and
// menu items only: the installer without an administrator, the first-run wizard, the structure,
// the staff and their accounts, the registrations, the assignments, a teacher's marks, the
// computations, the report cards and the class-council minutes; then the next school year, opened
// by the installer, where two students of the first year are enrolled again. Nothing is written
// behind the forms' backs; the test reads the database, the journal and the printed PDF files to check them,
// and computes the averages and ranks on its own from the marks it typed.

#include "AccueilU.h"
#include "AssistantConfigU.h"
#include "AttributionDroitsU.h"
#include "CalCulNoteSeqU.h"
#include "CalculMoyenneU.h"
#include "CreerCompteEnseignant.h"
#include "DbTest.h"
#include "DisciplineMenu.h"
#include "DlgSection.h"
#include "FicheEleveU.h"
#include "ImportEleveFromExcelU.h"
#include "ImprimePV.h"
#include "InitMotDePasse.h"
#include "JournalU.h"
#include "LoginState.h"
#include "MarksMenu.h"
#include "MenuPrincipal.h"
#include "MenuRegistry.h"
#include "MinutesMenu.h"
#include "ObjectLists.h"
#include "ParametresParClasseU.h"
#include "RegisterAllForms.h"
#include "ReportCardsMenu.h"
#include "ReportPreview.h"
#include "ResultsMenu.h"
#include "SaisieNotes.h"
#include "SelectMatiereEnseignantU.h"
#include "SelectSCM.h"
#include "SettingsForms.h"
#include "StructureMenu.h"
#include "StudentsMenu.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UAjouterAncienEleve.h"
#include "UnitBulletinAnnuelTroisTrimestre.h"
#include "UnitParametres.h"
#include "UnitFormSection.h"
#include "UnitGestionCentraliseeEvaluation.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "UnitParamReport.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"
#include "Workbook.h"
#include "Upassword.h"
#include "departementU.h"
#include "enregelvU.h"
#include "enregpersU.h"
#include "matiereU.h"
#include "selectcls_bulU.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

namespace {

// ------------------------------------------------------------------------------------------------
// What the school sets up and what its teachers type.

struct Matiere {
    // Also the key used to pick the subject in the lists, followed there by " -- ", and the mark
    // by which NoteSaisie finds the dispensed subject.
    const char* code;
    const char* libelle;
    // Weight of the subject in a sequence average. The six add up to 4 + 3 + 2 + 2 + 2 + 1 = 14,
    // or 13 for the student dispensed from EPS.
    double coefficient;
    int enseignant;  // index in kEnseignants
};
// The order is part of the data: the position enters the formula of NoteSaisie, position 0 is the
// subject with the missed assignment and the corrected mark, and EPS must stay last because the
// last message of Structure is compared with it.
const Matiere kMatieres[] = {
    {"MATH", "Mathématiques", 4, 0}, {"FRAN", "Français", 3, 0}, {"ANG", "Anglais", 2, 0},
    {"HIST", "Histoire", 2, 1},      {"SVT", "Sciences de la vie", 2, 1}, {"EPS", "Éducation physique", 1, 1},
};

struct Enseignant {
    const char* civilite;
    const char* nom;
    const char* prenom;
    // Typed twice in the first-login dialog, then used for the second login. Before that the
    // teacher's password is his matricule.
    const char* motDePasse;  // the one he chooses at his first login
};
// Positions 0 and 1 are the values of Matiere::enseignant, and matricules_ is filled in the same
// order. Reordering the table means renumbering the subjects.
const Enseignant kEnseignants[] = {{"Monsieur", "ESSOMBA", "Paul", "Craie-2026"}, {"Madame", "NGONO", "Marie", "Tableau-26"}};

// The order of the students within a class fixes the index that NoteSaisie receives, so moving a
// student of 6A changes the marks of several others. Positions 0 and 5 of the table are also those
// enrolled again the next year.
struct Eleve {
    const char* nom;
    const char* prenom;
    const char* classe;
    bool fille;
    // Decides whether a picture is made and chosen in the form. Two students have it set, the
    // number later counted in the photos table.
    bool photo;
};
// The first eleven are registered one by one; the twelfth joins 6A from a workbook afterwards.
const Eleve kEleves[] = {
    {"ABENA", "Claire", "6A", true, true},  {"BELLO", "Ibrahim", "6A", false, false}, {"EKANI", "Joseph", "6A", false, false},
    {"FOUDA", "Rose", "6A", true, false},   {"KOTTO", "Samuel", "6A", false, false},  {"MBALLA", "Agnès", "5A", true, true},
    {"NANA", "Paul", "5A", false, false},   {"OWONA", "Lucie", "5A", true, false},    {"TCHANA", "Eric", "5A", false, false},
    {"YOUMBI", "Grâce", "5A", true, false}, {"ZANGA", "Louis", "5A", false, false},
};
// Kept out of the table because he arrives by the import. Added after the five others of 6A, he
// takes index 5 in his class.
const Eleve kDouzieme = {"NDZANA", "Pierre", "6A", false, false};

// The same login serves both school years, while the two passwords differ. The login in the second
// year thus needs the account that the installer made for that year.
const QString kAdmin = QStringLiteral("proviseur");
const QString kAdminPass = QStringLiteral("Akwa-2026");
// The password the installer gives the administrator of the next school year.
const QString kAdminPassSuivante = QStringLiteral("Bonaberi-27");

// The mark typed for a student (by index in his class), a subject, a sequence (1, 2) and an
// assignment (0, 1); -1 is a dispensation.
double NoteSaisie(int eleve, int matiere, int sequence, int devoir)
{
    // The third student is dispensed from physical education all term; the fifth missed the first
    // mathematics assignment of sequence 1.
    if (eleve == 2 && QLatin1String(kMatieres[matiere].code) == QLatin1String("EPS")) return -1;
    // One assignment of two is missed here, so the subject still counts and the other assignment
    // carries the whole mark, unlike the full dispensation above.
    if (eleve == 4 && matiere == 0 && sequence == 1 && devoir == 0) return -1;
    // A fixed formula instead of chance, so a failure can be repeated. The remainder lies between
    // 0 and 13, which keeps each mark between 5 and 18.5. For student 0, subject 0, sequence 1,
    // assignment 1: 7 + 2 + 4 = 13, and 5 + 13 + 0.5 = 18.5, the mark later corrected to 17.5.
    const int base = (7 + 5 * eleve + 3 * matiere + 2 * sequence + 4 * devoir + eleve * matiere) % 14;
    return 5 + base + ((eleve + matiere + devoir) % 2 ? 0.5 : 0);
}
// The mark the first teacher corrects after his first save: the first student's second
// mathematics assignment of sequence 1.
const double kNoteCorrigee = 17.5;

// Uses the locale's decimal sign, as a person at the keyboard would: 18.5 becomes "18,5" under a
// French locale. The dispensation is typed as -1 in the same way.
QString Texte(double note) { return QLocale().toString(note); }

// Sets a list to the entry holding a text, as the user picks it.
void Choisir(QComboBox* liste, const QString& texte)
{
    // Takes the first entry that contains the text, without regard to case, so callers must pass a
    // text that fits one entry only.
    const int i = liste->findText(texte, Qt::MatchContains);
    QStringList offerts;
    for (int k = 0; k < liste->count(); ++k) offerts << liste->itemText(k);
    // The message lists what was offered, which tells an empty list from a misspelt entry. The
    // assertion ends this helper alone; the calling step goes on unless it checks for itself.
    ASSERT_GE(i, 0) << liste->objectName().toStdString() << " : " << texte.toStdString() << " parmi "
                    << offerts.join(QStringLiteral(", ")).toStdString();
    liste->setCurrentIndex(i);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so it is
    // emitted by hand to reach the handlers connected to it.
    emit liste->activated(i);
}
// Sets a list of classes to the class of that code.
void ChoisirClasse(QComboBox* liste, const QString& code)
{
    // Looks at the class object attached to each entry and not at the text shown, so the code is
    // found even where the list displays just the label.
    for (int k = 0; k < liste->count(); ++k)
        if (auto* c = ItemObjectAs<TCClasse>(liste, k); c && c->GetCode() == code) {
            liste->setCurrentIndex(k);
            emit liste->activated(k);
            return;
        }
    // Reached when no entry carries an object of that code. The search by text then finds the
    // class or reports the failure with the entries offered.
    Choisir(liste, code);
}
// Returns the first row whose cell contains the text, and skips cells that have no item. Callers
// have to deal with -1 before using the row, as an item fetched with it would be null.
int LigneDe(const QTableWidget* grille, int colonne, const QString& texte)
{
    for (int r = 0; r < grille->rowCount(); ++r)
        if (grille->item(r, colonne) && grille->item(r, colonne)->text().contains(texte)) return r;
    return -1;
}

QString PdfTexte(const QString& path, int page = 0)
{
    // -layout keeps the cells of one printed row on one line of text, which the checks on the
    // cards and the minutes need in order to find a name next to its average.
    QStringList args{QStringLiteral("-layout")};
    // Pages count from 1, so 0 stands for the whole file. Giving the same number as first and last
    // page extracts that page alone.
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess p;
    // The final "-" sends the text to the standard output, where it is read below without a
    // temporary file. If the tool cannot start, the result is empty and the caller's check on the
    // content fails.
    p.start(QStringLiteral("pdftotext"), args + QStringList{path, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}
int PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(-1);
    // The figure follows "Pages:", six characters long. A file that cannot be read yields no such
    // line and gives 0, which no expected count equals.
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("Pages:"))) return l.mid(6).trimmed().toInt();
    return 0;
}

// Turns each run of blanks and line breaks into one space. Expected texts can then be written with
// single spaces although -layout pads the columns.
QString Simplifie(QString t) { return t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }
// Rows read from the database, one text each ("a|b|c"), readable in a failure.
QStringList Textes(const QList<QVariantList>& lignes)
{
    // Each row becomes one string such as "code|1", so a failed comparison shows the whole row. A
    // NULL gives an empty field, which cannot be told from an empty text here.
    QStringList out;
    for (const QVariantList& l : lignes) {
        QStringList champs;
        for (const QVariant& v : l) champs << v.toString();
        out << champs.join(QLatin1Char('|'));
    }
    return out;
}
// An average as the cards print it ("09,75"), a rank ("1er", "2è").
QString Moyenne(double m) { return QLocale().toString(m, 'f', 2).rightJustified(5, QLatin1Char('0')); }
// Only rank 1 has its own ending, so two students tied for first both read "1er". The minutes
// print the bare number and do not use this function.
QString Rang(int r) { return r == 1 ? QStringLiteral("1er") : QStringLiteral("%1è").arg(r); }

// The term result of one student, computed from the typed marks alone.
struct Resultat {
    QString nom;
    double moyenne = 0;
    // Stays 0 until the averages of the whole class are known, because a rank can only be found by
    // comparing them.
    int rang = 0;
};

} // namespace

// The methods are the steps of one long scenario and share state. Personnel fills matricules_, the
// registrations fill eleves_ and noms_, Connecter counts the logins, and the later steps and
// checks read them; a step run out of order finds empty maps. The steps use fatal assertions,
// which leave only the method they stand in, so the test wraps most of them in
// ASSERT_NO_FATAL_FAILURE to stop at the first broken one.
class RoadTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Both folders are checked before anything uses them: an invalid one has an empty path,
        // and the settings file or the photos would go elsewhere.
        ASSERT_TRUE(systeme_.isValid());
        ASSERT_TRUE(dossier_.isValid());
        // The databases the fixture made give way to what the installer makes itself.
        Installer::DropDatabase(*Direct, CentralDb);
        Installer::DropDatabase(*Direct, YearDb);
        // Directs the program to the temporary folder for its settings file, the folder that
        // Installation also hands to the installer. The real settings of the workstation are not
        // touched.
        qputenv("TALVEN_SYSTEM_DIR", systeme_.path().toLocal8Bit());
        // The registry outlives a test, so it is emptied before the forms register themselves
        // again.
        MenuRegistry::Clear();
        RegisterAllForms();
        BrancherControleDesDroits();
    }
    void TearDown() override
    {
        // The login form and the journal browser were created with the main window as owner and go
        // with it. Their pointers are therefore set to null below and not deleted, which would
        // free them twice.
        delete Accueil;
        Accueil = nullptr;
        Password = nullptr;
        Journal = nullptr;
        MenuRegistry::Clear();
        // The folder is removed with the fixture, so the variable must not survive to send a later
        // test to a path that no longer exists.
        qunsetenv("TALVEN_SYSTEM_DIR");
        DbTest::TearDown();
    }

    // The program starts as main() starts it: main window, login form, first-password dialog,
    // journal browser, then the start-up of the login form.
    void Demarrer()
    {
        // A restart drops the window of the previous run along with the forms it owns. Password
        // and Journal are invalid from here until they are assigned again below, so nothing in
        // between may use them.
        delete Accueil;
        ResetSession();
        // Clears what the harness recorded of the previous run, such as the requests to end the
        // program. A check on those requests has to come before the next Demarrer.
        ApplicationTest::Reset();
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
        // Connected before the start-up below, so that a teacher's first login can already open
        // the dialog for a new password.
        TFormInitMotDePasse::Brancher(Password);
        Journal = new TJournal(Accueil);
        CreerFormBulletinAnnuelTroisTrimestre(Accueil);
        Accueil->show();
        // Calls the timer's handler directly instead of waiting for the event loop. The first-run
        // wizard opens within this call, so its handler must be registered before Demarrer.
        Password->Timer1Timer();
    }
    void Connecter(const QString& login, const QString& pass)
    {
        ASSERT_TRUE(Password->isVisible());
        Password->EditLogin->setText(login);
        Password->Edit2->setText(pass);
        Password->BitBtn1Click();
        // Compares the login held by the session and not the look of the form. A refused login
        // leaves another value there, and the messages shown are printed with the failure.
        ASSERT_EQ(Session().Login, login) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
        // Comes after the assertion, so a refused attempt is not counted. The totals are later
        // compared with the successful logins in the journal.
        ++connexions_[login];
    }
    void Deconnecter()
    {
        // The confirmation is modal, so the answer has to be waiting before the menu item is
        // chosen.
        DialogTest::Answer(mrYes);
        Menu(QStringLiteral("FichierDeconnexionMenuItem"));
        ASSERT_TRUE(Session().Login.isEmpty());
    }
    // Chooses a menu item of the main window; its form is driven by the handler given for it.
    void Menu(const QString& item)
    {
        QAction* a = Accueil->MenuItem(item);
        ASSERT_TRUE(a) << item.toStdString();
        // A disabled action ignores trigger without a sign. Checking first makes a missing right
        // appear here, under the name of the item, and not as a puzzling result further on.
        ASSERT_TRUE(a->isVisible() && a->isEnabled()) << item.toStdString();
        a->trigger();
    }
    // Opens a menu item whose form the handler drives; the form must have been shown.
    void Ouvrir(const QString& item, const QString& classe, const std::function<void(QDialog*)>& piloter)
    {
        // Captured by reference, which is sound because the form is modal: the handler runs during
        // Menu, while this variable still exists.
        bool vu = false;
        DialogTest::OnForm(classe, [&](QDialog* d) {
            vu = true;
            piloter(d);
            // Steps save through the form's own buttons inside the handler, so the form itself can
            // always be closed as cancelled.
            return int(mrCancel);
        });
        Menu(item);
        // Without this check an item that opened nothing would pass silently, since none of the
        // handler's expectations would have run.
        EXPECT_TRUE(vu) << item.toStdString() << " : " << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    }
    // The messages shown since the last call.
    QStringList Nouveaux()
    {
        // The harness keeps the messages in one growing list, and vus_ marks how far it was read.
        // With 3 read and 5 stored, this returns the last two and moves the mark to 5. A call
        // whose result is ignored serves to skip messages, so that the next step counts just its
        // own.
        const QStringList t = DialogTest::Texts();
        const QStringList r = t.mid(vus_);
        vus_ = int(t.size());
        return r;
    }

    // --------------------------------------------------------------------------------------------
    // 1. The installer, the wizard, the administrator's first login and his rights.

    void Installation()
    {
        QProcess p;
        // No administrator is given, which leaves the school years and the users empty, as checked
        // below. That is the state the first-run wizard needs.
        p.start(InstallerProgram(),
                {QStringLiteral("--host"), Server.host, QStringLiteral("--port"), Server.port, QStringLiteral("--user"), Server.user,
                 QStringLiteral("--central"), CentralDb, QStringLiteral("--year"), Year, QStringLiteral("--settings-dir"),
                 systeme_.path()});
        ASSERT_TRUE(p.waitForStarted(-1));
        // The server's password goes through the standard input, ended by a line break, so it does
        // not appear among the arguments. Closing the channel then tells the installer that no
        // more will come.
        p.write(Server.password.toUtf8() + "\n");
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(-1));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.annee_scolaire").arg(CentralDb)).toInt(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.utilisateur").arg(YearDb)).toInt(), 0);
        // SetUp dropped the database that this connection was using, and the server does not
        // choose the new one of the same name by itself. Later queries that name a table without
        // its database depend on this line.
        Exec(QStringLiteral("USE %1").arg(YearDb));
    }

    void Assistant()
    {
        bool vu = false;
        // Registered before Demarrer, because the wizard opens during the start-up and waits there
        // for its result.
        DialogTest::OnForm(QStringLiteral("TAssistantConfig"), [&](QDialog* d) {
            auto* w = static_cast<TAssistantConfig*>(d);
            vu = true;
            // The same button moves to the next page. Fields have to be filled in the order of the
            // pages, each group before the click that leaves its page; the fifth click ends the
            // wizard.
            w->BitBtn4Click();
            w->AnneeScolaireEdit->setText(Year);
            w->BitBtn4Click();
            w->NomEtablissementEdit->setText(QStringLiteral("Lycée d'Akwa"));
            w->DeviseEdit->setText(QStringLiteral("Travail - Discipline"));
            w->LocalisationEdit->setText(QStringLiteral("Douala"));
            w->BitBtn4Click();
            w->NomUtilisateurEdit->setText(QStringLiteral("Le Proviseur"));
            w->LoginEdit->setText(kAdmin);
            w->MotDePasseSMEdit->setText(kAdminPass);
            w->ConfirmMotDePasseEdit->setText(kAdminPass);
            w->BitBtn4Click();
            w->BitBtn4Click();  // "&Terminer"
            // Returns the wizard's own verdict instead of a fixed result, so a refused page is not
            // passed off as a finished set-up.
            return w->OK ? int(mrOk) : int(mrCancel);
        });
        Demarrer();
        // Tells a start-up that skipped the wizard from a wizard that failed to save; the message
        // compared next covers the second case.
        ASSERT_TRUE(vu);
        EXPECT_EQ(Nouveaux(), QStringList{QStringLiteral("PARAMÈTRES ENREGISTRÉS AVEC SUCCÈS\r\nAnnée scolaire active : %1 ; établissement : "
                                                         "« Lycée d'Akwa » ; administrateur : « %2 ».")
                                              .arg(Year, kAdmin)});
        // The program goes straight on to the login after the wizard, unlike after a teacher's
        // first password, where it asks to end.
        EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
        Connecter(kAdmin, kAdminPass);
    }

    // The rights editor: ticks every box of the given tabs' select-all boxes for a user.
    void Droits(const QString& nom, const QStringList& toutSelectionner, const QStringList& cases)
    {
        Ouvrir(QStringLiteral("AdministrationUtilisateurDroits"), QStringLiteral("TAttributionDroitsForm"), [&](QDialog* d) {
            auto* f = static_cast<TAttributionDroitsForm*>(d);
            // The user is found by a part of the entry, so the surname or the displayed name is
            // enough.
            Choisir(f->ComboBoxUtilisateur, nom);
            for (const QString& t : toutSelectionner) {
                QCheckBox* b = f->Box(t);
                ASSERT_TRUE(b) << t.toStdString();
                // Clicks only when the box is not fully ticked, since a click on a ticked one
                // would clear the whole tab. The state is read again afterwards, as a partly
                // ticked box would mean that some right was not granted.
                if (b->checkState() != Qt::Checked) b->click();
                EXPECT_EQ(b->checkState(), Qt::Checked) << t.toStdString();
            }
            for (const QString& c : cases) {
                QCheckBox* b = f->Box(c);
                ASSERT_TRUE(b) << c.toStdString();
                if (!b->isChecked()) b->click();
            }
            // Rights are saved once, after the last box, which gives one message per user. Callers
            // count on that number.
            f->ButtonEnregistrerClick();
        });
    }

    // The report-card model of the school, in the module's own settings.
    void ModeleDesBulletins()
    {
        Ouvrir(QStringLiteral("ParamtrespropresTALVENReport1"), QStringLiteral("TFormParamReport"), [&](QDialog* d) {
            auto* f = static_cast<TFormParamReport*>(d);
            // A new year prints the Golden cards (its parameter), and the form says so; the school
            // keeps them.
            EXPECT_EQ(f->ComboBoxFormatBulletin->currentText(), QStringLiteral("Golden"));
            Choisir(f->ComboBoxFormatBulletin, QStringLiteral("Golden"));
            // Gives the minimum a value only if the form shows none, so a default that is already
            // there is kept.
            if (f->JvValidateEditMinSequence->text().trimmed().isEmpty()) f->JvValidateEditMinSequence->setText(QStringLiteral("4"));
            f->ButtonEnregistrerClick();
        });
        const QStringList dits = Nouveaux();
        ASSERT_EQ(dits.size(), 1) << dits.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dits[0].startsWith(QStringLiteral("Les paramètres propres à TALVEN Duruzi ont été enregistrés (format des bulletins : "
                                                      "Golden")))
            << dits[0].toStdString();
        // The format is stored in two places, the configuration row and the year's parameter. Both
        // are read because the form must keep them equal.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT format_bulletin FROM configuration")).toString(), QStringLiteral("Golden"));
        EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("REPORT_REPORT_TEMPLATE"), QString()), QStringLiteral("Golden"));
    }

    // --------------------------------------------------------------------------------------------
    // 2. The structure and the staff.

    void Structure()
    {
        Ouvrir(QStringLiteral("Sections1"), QStringLiteral("TFormSection"), [&](QDialog* d) {
            auto* liste = static_cast<TFormSection*>(d);
            // Registered inside the handler of the list, since this second dialog opens from the
            // button pressed a few lines below while the first is still open.
            DialogTest::OnForm(QStringLiteral("TFrmDlgSection"), [](QDialog* dd) {
                auto* s = static_cast<TFrmDlgSection*>(dd);
                s->EditCode->setText(QStringLiteral("FR"));
                s->EditLibelle->setText(QStringLiteral("Francophone"));
                Choisir(s->ComboBoxLangue, QStringLiteral("Français"));
                s->BitBtnEnregistrerClick();
                return int(mrCancel);
            });
            liste->BitBtnNouveauClick();
            // Read after the inner dialog has closed: the list has to refresh itself and show the
            // section just saved.
            EXPECT_EQ(liste->DBGridSection->rowCount(), 1);
        });
        Ouvrir(QStringLiteral("FichierNiveauMenuItem"), QStringLiteral("TFormManageNiveau"), [&](QDialog* d) {
            auto* f = static_cast<TFormManageNiveau*>(d);
            // The order of entry gives the rank: Sixième becomes 1 and Cinquième 2, which the
            // message checked below and the journal at the end both repeat.
            for (const auto& [code, nom] : {std::pair{"6E", "Sixième"}, std::pair{"5E", "Cinquième"}}) {
                f->BitBtnNouveauClick();
                Choisir(f->ComboBoxSection, QStringLiteral("Francophone"));
                f->EditCode->setText(QLatin1String(code));
                f->EditNom->setText(QString::fromUtf8(nom));
                f->BitBtnValiderClick();
            }
            f->BitBtnFermerBasClick();
        });
        Ouvrir(QStringLiteral("FichierClasseMenuItem"), QStringLiteral("TFormManageClasse"), [&](QDialog* d) {
            auto* f = static_cast<TFormManageClasse*>(d);
            for (const auto& [code, lib, niveau] :
                 {std::tuple{"6A", "Sixième A", "Sixième"}, std::tuple{"5A", "Cinquième A", "Cinquième"}}) {
                f->BitBtn3Click();
                f->EditCode->setText(QLatin1String(code));
                f->EditLibelle->setText(QString::fromUtf8(lib));
                Choisir(f->ComboBoxLangue, QStringLiteral("Français"));
                // The level must already exist to be offered here, which is why the levels are
                // entered before the classes, and the section before the levels.
                Choisir(f->ComboBoxNiveau, QString::fromUtf8(niveau));
                f->BitBtn1Click();
                f->BitBtn8Click();
            }
        });
        Ouvrir(QStringLiteral("FichierMatiereMenuItem"), QStringLiteral("TMatiere"), [&](QDialog* d) {
            auto* f = static_cast<TMatiere*>(d);
            // Pressed once for the six subjects, whereas the forms above need it for each record:
            // after a save this form is ready for the next entry.
            f->BitBtn3Click();
            for (const Matiere& m : kMatieres) {
                f->Edit2->setText(QLatin1String(m.code));
                f->Edit3->setText(QString::fromUtf8(m.libelle));
                f->BitBtn1Click();
            }
        });
        // One box after each save: the section, two levels, two classes and the six subjects.
        const QStringList dits = Nouveaux();
        // 1 section + 2 levels + 2 classes + 6 subjects = 11. The positions follow: 0 is the
        // section, 1 and 2 the levels, 3 and 4 the classes, 5 to 10 the subjects.
        ASSERT_EQ(dits.size(), 11) << dits.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dits.first(), QStringLiteral("La section « FR » (Francophone, langue Français) a été enregistrée."));
        EXPECT_EQ(dits[2], QStringLiteral("Le niveau « 5E » (Cinquième) a été enregistré dans la section « Francophone », au rang 2."));
        EXPECT_EQ(dits[3], QStringLiteral("La classe « 6A » (Sixième A) a été enregistrée : niveau « Sixième », langue Français, série : aucune."));
        EXPECT_EQ(dits.last(), QStringLiteral("La matière « EPS » (Éducation physique) a été enregistrée."));
        // These counts read the connection's current database. That is what lets the same method
        // serve both school years, provided that USE was issued for the new one before the second
        // call.
        EXPECT_EQ(Count(QStringLiteral("niveau")), 2);
        EXPECT_EQ(Count(QStringLiteral("classe")), 2);
        EXPECT_EQ(Count(QStringLiteral("matiere")), 6);
    }

    void Personnel()
    {
        Ouvrir(QStringLiteral("FichierDepartementMenuItem"), QStringLiteral("TFormDepartement"), [&](QDialog* d) {
            auto* f = static_cast<TFormDepartement*>(d);
            f->BitBtn3Click();
            f->Edit2->setText(QStringLiteral("Enseignement général"));
            f->BitBtn1Click();
        });
        Ouvrir(QStringLiteral("FichierEnseignantNouveauMenuItem"), QStringLiteral("TEnregPers"), [&](QDialog* d) {
            auto* f = static_cast<TEnregPers*>(d);
            for (const Enseignant& e : kEnseignants) {
                // Taken before the save, because the form offers a number of its own and the field
                // then belongs to the next person. The number is the teacher's login later on.
                const QString mat = f->EditMatricule->text();
                Choisir(f->ComboBoxCivilite, QString::fromUtf8(e.civilite));
                f->EditNom->setText(QString::fromUtf8(e.nom));
                f->EditPrenom->setText(QString::fromUtf8(e.prenom));
                Choisir(f->ComboBoxDepartement, QStringLiteral("Enseignement général"));
                f->BitBtnEnregistrerClick();
                // Added in the order of kEnseignants, so position e in both lists is the same
                // teacher.
                matricules_ << mat;
            }
        });
        const QStringList dits = Nouveaux();
        // One box for the department and one for each of the two teachers.
        ASSERT_EQ(dits.size(), 3) << dits.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dits[0], QStringLiteral("Le département « Enseignement général » a été enregistré (animateur pédagogique : aucun)."));
        EXPECT_EQ(dits[1], QStringLiteral("Le membre du personnel %1 -- %2 %3 %4 a été enregistré, département « Enseignement général », "
                                          "sans photo.")
                               .arg(matricules_.value(0), QString::fromUtf8(kEnseignants[0].civilite), QString::fromUtf8(kEnseignants[0].nom),
                                    QString::fromUtf8(kEnseignants[0].prenom)));
        ASSERT_EQ(Count(QStringLiteral("personnel")), 2);
        // Confirms that the numbers read from the form are those stored, before they are used as
        // logins and in queries.
        for (const QString& m : matricules_) ASSERT_EQ(Count(QStringLiteral("personnel"), QStringLiteral("mat = '%1'").arg(m)), 1);

        Ouvrir(QStringLiteral("AdministrationUtilisateurCompteEnseignant"), QStringLiteral("TFormCreerCompteEnseignant"),
               [&](QDialog* d) {
                   auto* f = static_cast<TFormCreerCompteEnseignant*>(d);
                   f->CheckBoxEnseignantSelectionner->click();
                   // The creation of the accounts asks for confirmation, so the answer is prepared
                   // before the button is pressed.
                   DialogTest::Answer(mrYes);
                   f->BitBtnCreerCompteClick();
               });
        // The logins and first passwords to hand to the teachers.
        const QStringList comptes = Nouveaux();
        // Two texts: the question answered above, then the result. The second is the one that
        // lists the accounts.
        ASSERT_EQ(comptes.size(), 2) << comptes.join(QLatin1Char('|')).toStdString();
        // The login and the first password are both the matricule, hence %3 twice in the text.
        // PremiereConnexionEnseignant logs in on that basis.
        for (int e : {0, 1})
            EXPECT_TRUE(comptes[1].contains(QStringLiteral("%1 %2 : identifiant %3, premier mot de passe %3")
                                                .arg(QString::fromUtf8(kEnseignants[e].nom), QString::fromUtf8(kEnseignants[e].prenom),
                                                     matricules_.value(e))))
                << comptes[1].toStdString();
        EXPECT_EQ(Count(QStringLiteral("utilisateur"), QStringLiteral("is_enseignant = '1'")), 2);
        // Each teacher may type marks.
        for (const Enseignant& e : kEnseignants)
            Droits(QString::fromUtf8(e.nom), {}, {QStringLiteral("CheckBoxSaisirNotes")});
        // Each save of rights names whose they are and the rights granted.
        const QStringList droits = Nouveaux();
        // Droits was called once for each teacher, and each call saves once. Position e in this
        // list is again the teacher of that index.
        ASSERT_EQ(droits.size(), 2) << droits.join(QLatin1Char('|')).toStdString();
        for (int e : {0, 1}) {
            EXPECT_TRUE(droits[e].startsWith(QStringLiteral("Les droits de l'utilisateur %1 (").arg(matricules_.value(e))))
                << droits[e].toStdString();
            EXPECT_TRUE(droits[e].contains(QStringLiteral("TALVEN Duruzi > Notes > Saisie"))) << droits[e].toStdString();
        }
    }

    void MatieresDesClasses()
    {
        Ouvrir(QStringLiteral("ParametresMatiereBulletinParClasseMenuItem"), QStringLiteral("TParametresParClasse"), [&](QDialog* d) {
            auto* f = static_cast<TParametresParClasse*>(d);
            for (const QString classe : {QStringLiteral("6A"), QStringLiteral("5A")}) {
                Choisir(f->ComboBoxNiveau, classe == QStringLiteral("6A") ? QStringLiteral("Sixième") : QStringLiteral("Cinquième"));
                // Choosing a level must also select its class, as each level has a single one
                // here. Checking it keeps the six subjects from being added to the wrong class.
                ASSERT_EQ(f->ClasseChoisie(), classe);
                // Registered again for each class, just before the button that opens the dialog.
                // The six subjects are then added in one stay in the dialog.
                DialogTest::OnForm(QStringLiteral("TFormSelectMatiereEnseignant"), [&](QDialog* dd) {
                    auto* s = static_cast<TFormSelectMatiereEnseignant*>(dd);
                    for (const Matiere& m : kMatieres) {
                        // The " -- " after the code ties the search to the code, so letters that
                        // also occur in some label cannot select another subject.
                        Choisir(s->ComboBoxMatiere, QLatin1String(m.code) + QStringLiteral(" -- "));
                        // The teacher is chosen by matricule, which is unique, while a name need
                        // not be.
                        EXPECT_TRUE(s->SelectionnerEnseignant(matricules_.value(m.enseignant)));
                        s->JvValidateEditCoefficient->setValue(m.coefficient);
                        Choisir(s->ComboBoxLangue, QStringLiteral("Français"));
                        s->BitBtn1Click();
                    }
                    return int(mrCancel);
                });
                f->BitBtnAjouterClick();
                EXPECT_EQ(f->DBGrid1->rowCount(), 6) << classe.toStdString();
            }
        });
        // One box per subject added to a class.
        const QStringList dits = Nouveaux();
        // 6 subjects × 2 classes = 12 boxes, and as many rows in classe_matiere. The last one
        // belongs to 5A because 6A is treated first.
        ASSERT_EQ(dits.size(), 12) << dits.join(QLatin1Char('|')).toStdString();
        for (const QString& d : dits) EXPECT_TRUE(d.startsWith(QStringLiteral("La matière « "))) << d.toStdString();
        EXPECT_TRUE(dits.last().contains(QStringLiteral("a été ajoutée à la classe 5A")));
        EXPECT_EQ(Count(QStringLiteral("classe_matiere")), 12);
    }

    // --------------------------------------------------------------------------------------------
    // 3. The registrations.

    QString Photo(const QString& nom, QColor couleur)
    {
        // The picture is made on the spot, so the test needs no image file beside it. It is stored
        // under the student's surname, which must be unique among those with a photo.
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(couleur);
        const QString chemin = dossier_.filePath(nom + QStringLiteral(".bmp"));
        EXPECT_TRUE(image.save(chemin, "BMP"));
        return chemin;
    }

    void InscrireUnEleve(TEnregElv* f, const Eleve& e)
    {
        // The class is chosen before the matricule is read, and the assertion below checks that
        // the form has one to give by then.
        ChoisirClasse(f->ComboBoxClasse, QLatin1String(e.classe));
        // Read before the save, while the field still shows this student's number. It is the key
        // of the maps filled below.
        const QString mat = f->EditMatricule->text();
        ASSERT_FALSE(mat.isEmpty());
        f->EditNom->setText(QString::fromUtf8(e.nom));
        f->EditPrenom->setText(QString::fromUtf8(e.prenom));
        // Counted back from today, so the student is eleven whenever the test runs. The date is
        // kept because the next year's record must carry the same one.
        naissances_[mat] = QDate::currentDate().addYears(-11);
        f->DateTimePicker1->setDate(naissances_[mat]);
        (e.fille ? f->RadioButtonFeminin : f->RadioButtonMasculin)->click();
        if (e.photo) {
            // Each photo its own colour, so that one student's photo is never taken for another's.
            DialogTest::AnswerPath(Photo(QString::fromUtf8(e.nom), QColor::fromHsv(int(qHash(QByteArray(e.nom)) % 360), 200, 220)));
            f->BitBtn1->click();
            EXPECT_TRUE(f->PhotoValide);
        }
        f->BitBtn3->click();
        // The position in this list is the student's index for NoteSaisie and for the expected
        // results. It has to follow the order of registration.
        eleves_[QLatin1String(e.classe)] << mat;
        noms_[mat] = QString::fromUtf8(e.nom) + QLatin1Char(' ') + QString::fromUtf8(e.prenom);
    }

    void Inscriptions()
    {
        Ouvrir(QStringLiteral("ScolariteEleveNouveauMenuItem"), QStringLiteral("TEnregElv"), [&](QDialog* d) {
            for (const Eleve& e : kEleves) InscrireUnEleve(static_cast<TEnregElv*>(d), e);
        });
        // One box per student registered, naming him, his class and his matricule.
        const QStringList dits = Nouveaux();
        // Eleven, one for each entry of the table; the twelfth student does not pass here. The
        // messages come in the order of the table, which allows the comparison by position.
        ASSERT_EQ(dits.size(), int(std::size(kEleves)));
        for (int i = 0; i < dits.size(); ++i)
            EXPECT_TRUE(dits[i].startsWith(QStringLiteral("L'élève %1 %2 a été enregistré en classe de %3 sous le matricule ")
                                               .arg(QString::fromUtf8(kEleves[i].nom), QString::fromUtf8(kEleves[i].prenom),
                                                    QLatin1String(kEleves[i].classe))))
                << dits[i].toStdString();
    }

    // The twelfth comes from a workbook the school already keeps (without matricules: the import
    // gives him one), through Scolarité > Importer la liste des élèves.
    void InscrireLeDouzieme()
    {
        TWorkbook classeur;
        TWorksheet& feuille = classeur.AddWorksheet(QStringLiteral("6A"));
        // The order of the cells is the one the import reads: name, first name, sex, birth date,
        // place of birth, repeater. No matricule stands in front, which is why the form is told so
        // below.
        const QStringList ligne{QString::fromUtf8(kDouzieme.nom), QString::fromUtf8(kDouzieme.prenom), QStringLiteral("M"),
                                QDate::currentDate().addYears(-11).toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Yaoundé"),
                                QStringLiteral("N")};
        // Columns count from 1, and the student is written in row 1: this sheet has no line of
        // headings.
        for (int c = 0; c < ligne.size(); ++c) feuille.SetValue(1, c + 1, ligne[c]);
        const QString fichier = dossier_.filePath(QStringLiteral("6A.xlsx"));
        classeur.SaveAs(fichier);

        Ouvrir(QStringLiteral("FichierImporterListeElevesMenuItem"), QStringLiteral("TImportEleveFromExcel"), [&](QDialog* d) {
            auto* f = static_cast<TImportEleveFromExcel*>(d);
            // The file dialog opens from the button on the next line, so the path must be waiting.
            // The field read afterwards shows that the form took it.
            DialogTest::AnswerPath(fichier);
            f->BitBtn3->click();
            ASSERT_EQ(f->EditNomDuFichierAImporter->text(), fichier);
            f->ComboBoxMatriculePresent->setCurrentIndex(1);  // "Non": the import makes the matricule
            f->ComboBoxIgnoreBouble->setCurrentIndex(0);
            ChoisirClasse(f->ComboBoxClasse, QLatin1String(kDouzieme.classe));
            f->BitBtn1->click();
        });
        // The three figures account for the sheet: one row read, one student created, no one set
        // aside for having the same name as another.
        EXPECT_EQ(Nouveaux(), QStringList{QStringLiteral("Classe de ") + QLatin1String(kDouzieme.classe)
                                          + QStringLiteral("\r\nTotal: 1\r\nImportés: 1\r\nHomonymes laissés de côté: 0")});
        // The number is made during the import and does not appear in the message, so it is looked
        // up by name and class. The assertion below stops the test if no such student was stored.
        const QString mat = Scalar(QStringLiteral("SELECT E.mat FROM eleve E JOIN personne P ON P.mat = E.mat "
                                                  "WHERE P.nom = '%1' AND P.pnom = '%2' AND E.idclasse = '%3'")
                                       .arg(QString::fromUtf8(kDouzieme.nom), QString::fromUtf8(kDouzieme.prenom),
                                            QLatin1String(kDouzieme.classe)))
                                .toString();
        ASSERT_FALSE(mat.isEmpty());
        // Comes last in his class. The check of the journal relies on it when it takes the last
        // matricule of 6A as the imported one.
        eleves_[QLatin1String(kDouzieme.classe)] << mat;
        noms_[mat] = QString::fromUtf8(kDouzieme.nom) + QLatin1Char(' ') + QString::fromUtf8(kDouzieme.prenom);
    }

    // --------------------------------------------------------------------------------------------
    // 4. Two assignments per subject for sequences 1 and 2.

    void Evaluations()
    {
        Ouvrir(QStringLiteral("Crer1"), QStringLiteral("TFormGestionCentraliseeEvaluation"), [&](QDialog* d) {
            auto* f = static_cast<TFormGestionCentraliseeEvaluation*>(d);
            for (const QString& sequence : {QStringLiteral("1"), QStringLiteral("2")}) {
                f->ComboBoxSequence->setCurrentIndex(f->ComboBoxSequence->findText(sequence));
                // If the sequence is not in the list, the search gives -1 and clears the
                // selection. Comparing the text stops here instead of setting up the wrong
                // sequence.
                ASSERT_EQ(f->ComboBoxSequence->currentText(), sequence);
                f->ComboBoxNbEval->setCurrentIndex(f->ComboBoxNbEval->findText(QStringLiteral("2")));
                // The number of assignments decides the number of rows in the grid. The cells
                // filled below exist only after it is chosen.
                ASSERT_EQ(f->StringGridEvaluations->rowCount(), 2);
                f->StringGridEvaluations->item(0, 0)->setText(QStringLiteral("Interrogation"));
                // The weights are written as the locale shows them, with two decimals. 40 and 60
                // make 100, and ResultatsAttendus uses the same pair, so a change here must be
                // made there too.
                f->StringGridEvaluations->item(0, 1)->setText(QLocale().toString(40.0, 'f', 2));
                f->StringGridEvaluations->item(1, 0)->setText(QStringLiteral("Devoir"));
                f->StringGridEvaluations->item(1, 1)->setText(QLocale().toString(60.0, 'f', 2));
                DialogTest::Answer(mrYes);
                f->BitBtnEnregistrerClick();
            }
        });
        const QStringList m = Nouveaux();
        // Each sequence gives two texts, the question and then the result. Position 1 is thus the
        // result of the first sequence.
        ASSERT_EQ(m.size(), 4) << m.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m[1].startsWith(QStringLiteral("Paramétrage effectué"))) << m[1].toStdString();
        // For one sequence, 2 classes × 6 subjects × 2 assignments = 24 rows: the settings entered
        // once must reach each subject of each class.
        for (const QString& s : {QStringLiteral("1"), QStringLiteral("2")})
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM config_nb_devoir_seq C JOIN proportion_devoirs P ON P.idconfig = C.id "
                                            "WHERE C.`sequence` = '%1' AND P.intitule IN ('Interrogation', 'Devoir')")
                                 .arg(s))
                          .toInt(),
                      24);
    }

    // --------------------------------------------------------------------------------------------
    // 5. A teacher types the marks of his subjects in 6A.

    void PremiereConnexionEnseignant(int e)
    {
        const QString login = matricules_.value(e);
        bool vu = false;
        // Registered before the login, because the dialog for the new password opens while the
        // login is still being handled.
        DialogTest::OnForm(QStringLiteral("TFormInitMotDePasse"), [&](QDialog* d) {
            auto* f = static_cast<TFormInitMotDePasse*>(d);
            vu = true;
            f->EditNewPass1->setText(QString::fromUtf8(kEnseignants[e].motDePasse));
            f->EditNewPass2->setText(QString::fromUtf8(kEnseignants[e].motDePasse));
            f->BitBtn1Click();
            return int(mrOk);
        });
        // Counts as a successful login although the program then asks to end. With the login after
        // the restart, each teacher reaches a total of two.
        Connecter(login, login);
        ASSERT_TRUE(vu);
        // Has to be read before Demarrer, which resets the harness.
        EXPECT_GT(ApplicationTest::TerminateRequests(), 0);  // the dialog ends the program
        Nouveaux();
        // The teacher starts the program again and logs in with his own password.
        Demarrer();
        // Shows that the new password was really stored: the session is new, and the first
        // password is no longer the one typed.
        Connecter(login, QString::fromUtf8(kEnseignants[e].motDePasse));
        EXPECT_TRUE(Session().IsEnseignant);
    }

    void SaisirNotes(int e)
    {
        const QStringList classe = eleves_.value(QStringLiteral("6A"));
        Ouvrir(QStringLiteral("NotesEnregistrerMenuItem"), QStringLiteral("TFormSelectSCM"), [&](QDialog* d) {
            auto* p = static_cast<TFormSelectSCM*>(d);
            for (int m = 0; m < int(std::size(kMatieres)); ++m) {
                // A teacher enters the marks of his own subjects alone. With three subjects, two
                // sequences and two assignments, the dialog opens 12 times for each teacher.
                if (kMatieres[m].enseignant != e) continue;
                for (int sequence : {1, 2})
                    for (int devoir : {0, 1}) {
                        p->ComboBoxSequence->setCurrentIndex(p->ComboBoxSequence->findText(QString::number(sequence)));
                        // Sequence and class are chosen again for each assignment, so each round
                        // starts from a known state whatever the previous save left in the form.
                        ChoisirClasse(p->ComboBoxClasse, QStringLiteral("6A"));
                        const int ligne = LigneDe(p->DBGrid3, 0, QString::fromUtf8(kMatieres[m].libelle));
                        ASSERT_GE(ligne, 0) << kMatieres[m].code;
                        p->DBGrid3->setCurrentCell(ligne, 0);
                        // Depends on Evaluations, which created the two assignments for this
                        // sequence. Fewer would make the index set next select nothing.
                        ASSERT_EQ(p->ComboBoxDevoir->count(), 2) << kMatieres[m].code << " " << sequence;
                        p->ComboBoxDevoir->setCurrentIndex(devoir);
                        // The handler captures the loop variables by reference. That holds because
                        // BitBtn1Click, below in the same round, runs the dialog to its end before
                        // they change.
                        DialogTest::OnForm(QStringLiteral("TFormSaisieNotes"), [&](QDialog* dd) {
                            auto* s = qobject_cast<TFormSaisieNotes*>(dd);
                            EXPECT_EQ(s->SG1->rowCount(), classe.size());
                            for (int r = 0; r < s->SG1->rowCount(); ++r) {
                                // The grid may list the students in another order than their
                                // registration, so the matricule in column 0 gives the index and
                                // not the row number.
                                const int i = int(classe.indexOf(s->SG1->item(r, 0)->text()));
                                EXPECT_GE(i, 0);
                                s->SG1->item(r, 2)->setText(Texte(NoteSaisie(i, m, sequence, devoir)));
                            }
                            EXPECT_TRUE(s->BitBtnEnregistrerClick());
                            // The teacher corrects a mark he typed wrong, and saves again.
                            if (m == 0 && sequence == 1 && devoir == 1) {
                                // The row is looked up again by the matricule of student 0. This
                                // is the single correction of the scenario, and ResultatsAttendus
                                // makes the same replacement for the same student, subject,
                                // sequence and assignment.
                                const int r = LigneDe(s->SG1, 0, classe.value(0));
                                // 17.5 replaces the 18.5 of the first save. The new value must
                                // differ from the old one, as the test expects a save of one mark
                                // and one row in the history of changes.
                                s->SG1->item(r, 2)->setText(Texte(kNoteCorrigee));
                                EXPECT_TRUE(s->BitBtnEnregistrerClick());
                            }
                            return int(mrClose);
                        });
                        p->BitBtn1Click();
                    }
            }
        });
    }

    // --------------------------------------------------------------------------------------------
    // 6. The computations of 6A.

    void Calculs()
    {
        Ouvrir(QStringLiteral("NotesCalculerNotesSequentiellesMenuItem"), QStringLiteral("TCalCulNoteSeq"), [&](QDialog* d) {
            auto* f = static_cast<TCalCulNoteSeq*>(d);
            ChoisirClasse(f->ComboBoxClasse, QStringLiteral("6A"));
            // Positions in the list: 0 is sequence 1 and 1 is sequence 2, as the messages compared
            // below state.
            for (int s : {0, 1}) {
                f->ComboBoxSequence->setCurrentIndex(s);
                f->BitBtn1Click();
            }
        });
        EXPECT_EQ(Nouveaux(), (QStringList{QStringLiteral("Calcul des notes de la séquence 1 de la classe 6A terminé : 6 élèves traités."),
                                          QStringLiteral("Calcul des notes de la séquence 2 de la classe 6A terminé : 6 élèves traités.")}));
        Ouvrir(QStringLiteral("NotesCalculerMoyennesParClasseMenuItem"), QStringLiteral("TCalculMoyenne"), [&](QDialog* d) {
            auto* f = static_cast<TCalculMoyenne*>(d);
            ChoisirClasse(f->ComboBoxClasse, QStringLiteral("6A"));
            f->SetItemIndex(MOYENNE_SEQUENTIELLE);
            for (int s : {0, 1}) {
                f->ComboBoxSequence->setCurrentIndex(s);
                f->BitBtn1Click();
            }
            // The term comes after the two sequences, because its average is the mean of theirs.
            // The list is the same, but in this mode position 0 stands for term 1.
            f->SetItemIndex(MOYENNE_TRIMESTRIELLE);
            f->ComboBoxSequence->setCurrentIndex(0);
            f->BitBtn1Click();
        });
        EXPECT_EQ(Nouveaux(), (QStringList{QStringLiteral("Calcul des moyennes de la séquence 1 de la classe 6A terminé : 6 élèves traités."),
                                          QStringLiteral("Calcul des moyennes de la séquence 2 de la classe 6A terminé : 6 élèves traités."),
                                          QStringLiteral("Calcul des moyennes du trimestre 1 de la classe 6A terminé : 6 élèves traités.")}));
    }

    // The term-1 results of 6A from the marks typed: each sequence mark is the mean of the
    // assignments not dispensed, weighted 40/60 (all of the other's weight when one is
    // dispensed); each sequence average the mean of the subjects not dispensed, weighted by their
    // coefficients; the term average the mean of the two sequence averages; ranks by average.
    QList<Resultat> ResultatsAttendus() const
    {
        // The index of the outer loop is the position in this list, as it was when the marks were
        // typed. The result comes back in the same order, and callers use that to find the
        // matricule.
        const QStringList classe = eleves_.value(QStringLiteral("6A"));
        QList<Resultat> r;
        for (int i = 0; i < classe.size(); ++i) {
            double somme = 0;
            for (int sequence : {1, 2}) {
                double points = 0, coefficients = 0;
                for (int m = 0; m < int(std::size(kMatieres)); ++m) {
                    double notes = 0, poids = 0;
                    for (int devoir : {0, 1}) {
                        double n = NoteSaisie(i, m, sequence, devoir);
                        // Puts in the corrected mark. For this student's first subject in sequence
                        // 1 the marks are 14 and 17.5, hence (14 × 40 + 17.5 × 60) / 100 = 16.1.
                        if (i == 0 && m == 0 && sequence == 1 && devoir == 1) n = kNoteCorrigee;
                        // A dispensation adds neither mark nor weight, so it does not count as
                        // zero. Student 4 missed the first assignment of subject 0 in sequence 1
                        // and has 10.5 in the second: 10.5 × 60 / 60 = 10.5.
                        if (n < 0) continue;
                        const double p = devoir == 0 ? 40 : 60;
                        notes += n * p;
                        poids += p;
                    }
                    // No weight means that both assignments were dispensed, as for student 2 in
                    // EPS. The subject is left out together with its coefficient, which gives a
                    // divisor of 13 instead of 14 and avoids dividing by zero.
                    if (poids == 0) continue;
                    points += kMatieres[m].coefficient * notes / poids;
                    coefficients += kMatieres[m].coefficient;
                }
                // Each sequence enters the sum as an average already divided by its own
                // coefficients, so the two weigh the same in the term even if a subject were
                // missing from one.
                somme += points / coefficients;
            }
            r.append({noms_.value(classe[i]), somme / 2, 0});
        }
        // One more than the number of students strictly ahead. Equal averages share a rank, and
        // two tied for first are followed by rank 3. The margin of 1e-9 keeps rounding from
        // separating averages that are really equal.
        for (Resultat& a : r) a.rang = 1 + int(std::count_if(r.begin(), r.end(), [&](const Resultat& b) { return b.moyenne > a.moyenne + 1e-9; }));
        return r;
    }

    // --------------------------------------------------------------------------------------------
    // 7. The report cards of 6A in one PDF file, and the class-council minutes.

    QString Bulletins()
    {
        // Stays empty if the handler stops early, and the caller tests for that before it reads
        // the file.
        QString fichier;
        Ouvrir(QStringLiteral("Parclase1"), QStringLiteral("TSelectcls_Bul"), [&](QDialog* d) {
            auto* f = static_cast<TSelectcls_Bul*>(d);
            // The kind of session is chosen first, so that position 0 of the list set next means
            // term 1.
            f->SessionTrimestriel->click();
            f->ComboBoxSequenceTrimestre->setCurrentIndex(0);
            f->DestinationPDF->click();
            const int ligne = LigneDe(f->dbgrid1, 0, QStringLiteral("6A"));
            ASSERT_GE(ligne, 0);
            f->dbgrid1->setCurrentCell(ligne, 0);
            // The answer is the folder for the printed files. It must be ready before the double
            // click, which starts the printing.
            DialogTest::AnswerPath(dossier_.path());
            f->Dbgrid1DblClick();
            // Read while the form still exists, as the path of the merged file is a member of it.
            fichier = f->FichierFusionne;
        });
        return fichier;
    }

    QString ProcesVerbal()
    {
        const QString pdf = dossier_.filePath(QStringLiteral("pv-6A-trimestre-1.pdf"));
        // Registered before the form that leads to it: the preview opens from the button pressed
        // inside that form's handler, and saves the pages to the file before it is closed. The
        // path is captured by value.
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [pdf](QDialog* d) {
            static_cast<TQRPreview*>(d)->SaveAsPdf(pdf);
            return int(mrOk);
        });
        Ouvrir(QStringLiteral("EtaEtImpressionPVTrimestrielMenuItem"), QStringLiteral("TFormImprimePV"), [&](QDialog* d) {
            auto* f = static_cast<TFormImprimePV*>(d);
            // Together with position 0 below this asks for the minutes of term 1, which the
            // heading read from the PDF confirms.
            f->RadioGroup1->button(1)->click();
            ChoisirClasse(f->ComboBoxClasse, QStringLiteral("6A"));
            f->ComboBoxSequence->setCurrentIndex(0);
            f->BitBtn1Click();
        });
        // The path is returned whether or not anything was printed, so the caller checks that the
        // file exists.
        return pdf;
    }

    // --------------------------------------------------------------------------------------------
    // 9. The next school year.

    // The installer, as the README gives it: the next year's database with its administrator,
    // recorded as the active year; the settings file of the workstation stays as it is.
    void AnneeSuivante()
    {
        // The code spans two calendar years: a FirstYear of 2030 would give "2031/2032".
        Suivante = QStringLiteral("%1/%2").arg(FirstYear + 1).arg(FirstYear + 2);
        SuivanteDb = YearDatabaseName(Suivante);
        QProcess p;
        // Differs from the first installation in two ways: an administrator and a school are
        // named, so the wizard is not needed, and no settings folder is given, so the
        // workstation's file is left alone.
        p.start(InstallerProgram(),
                {QStringLiteral("--host"), Server.host, QStringLiteral("--port"), Server.port, QStringLiteral("--user"), Server.user,
                 QStringLiteral("--central"), CentralDb, QStringLiteral("--year"), Suivante, QStringLiteral("--admin"), kAdmin,
                 QStringLiteral("--school"), QStringLiteral("Lycée d'Akwa")});
        ASSERT_TRUE(p.waitForStarted(-1));
        // Two lines in a fixed order, the server's password and then the administrator's. Swapping
        // them would make the connection to the server fail.
        p.write(Server.password.toUtf8() + "\n" + kAdminPassSuivante.toUtf8() + "\n");
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(-1));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // From here on, unqualified table names mean the new year. Checks on the first year must
        // either come earlier or name YearDb, as the comparison of the photos does.
        Exec(QStringLiteral("USE %1").arg(SuivanteDb));
    }

    // Scolarité > Élève > Ajouter un ancien élève: the students of a class of the first year named
    // in the list, into a class of the new one.
    void Reinscrire(const QString& ancienneClasse, const QStringList& noms, const QString& niveau, const QString& classe)
    {
        Ouvrir(QStringLiteral("ScolariteEleveAjouterUnAncienEleveMenuItem"), QStringLiteral("TFormAjouterAncienEleve"), [&](QDialog* d) {
            auto* f = static_cast<TFormAjouterAncienEleve*>(d);
            // The first year must be proposed without any choice, being the one before the active
            // year.
            ASSERT_EQ(f->ComboBoxAncienneAnneeScoalire->currentText(), Year);
            ChoisirClasse(f->ComboBoxAncienneClasse, ancienneClasse);
            // Expects the complete class, six students in either case. The method can therefore
            // not be called twice for the same class, since those enrolled leave the list.
            ASSERT_EQ(f->DBGrid1->rowCount(), eleves_.value(ancienneClasse).size());
            for (const QString& nom : noms) {
                const int ligne = LigneDe(f->DBGrid1, 1, nom);
                ASSERT_GE(ligne, 0) << nom.toStdString();
                // Select adds the row to the selection instead of replacing it, so several names
                // may be passed. Rows extends it to the whole line.
                f->DBGrid1->selectionModel()->select(f->DBGrid1->model()->index(ligne, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            // Section, then level, then class: each list depends on the choice made in the one
            // before it.
            Choisir(f->ComboBoxNouvelleSection, QStringLiteral("Francophone"));
            Choisir(f->ComboBoxNouveauNiveau, niveau);
            ChoisirClasse(f->ComboBoxNouvelleClasse, classe);
            f->BitBtn1->click();
            // Those enrolled leave the list of the first year's students.
            EXPECT_EQ(f->DBGrid1->rowCount(), eleves_.value(ancienneClasse).size() - noms.size());
        });
    }

    // Must live as long as the fixture: the program is started several times and reads its
    // settings from this folder each time.
    QTemporaryDir systeme_;  // the folder of the settings file
    QTemporaryDir dossier_;  // photos and printed files
    QStringList matricules_;                 // the teachers, in kEnseignants order
    // The order carries meaning: it gives the index used for the marks, and the last entry of 6A
    // is the imported student.
    QMap<QString, QStringList> eleves_;  // class -> matricules in registration order
    QMap<QString, QString> noms_;        // matricule -> "NOM Prénom"
    QMap<QString, int> connexions_;      // login -> successful logins
    // Filled by the registration form alone, so the imported student has no entry.
    QMap<QString, QDate> naissances_;    // matricule -> birth date typed
    // Empty until AnneeSuivante sets them.
    QString Suivante, SuivanteDb;        // the next school year and its database
    // Number of messages that Nouveaux has already returned.
    int vus_ = 0;
};

TEST_F(RoadTest, FirstTermFromTheInstallToTheReportCards)
{
    // 1. A bare install, the wizard, the administrator's first login. He gives himself the rights
    //    of the school's work and logs in again for them to apply.
    ASSERT_NO_FATAL_FAILURE(Installation());
    ASSERT_NO_FATAL_FAILURE(Assistant());
    // The wizard's administrator starts without the rights of the school's work. The tabs ticked
    // here open the menu items that the next steps choose; without them Menu would stop at an item
    // hidden or disabled.
    ASSERT_NO_FATAL_FAILURE(Droits(QStringLiteral("Le Proviseur"),
                                   {QStringLiteral("CheckBoxToutSelectionnerBase"), QStringLiteral("CheckBoxToutSelectionnerEleves"),
                                    QStringLiteral("CheckBoxToutSelectionnerNotes"),
                                    QStringLiteral("CheckBoxToutSelectionnerParametresReport"),
                                    QStringLiteral("CheckBoxToutSelectionnerReportAutres")},
                                   {}));
    const QStringList droits = Nouveaux();
    ASSERT_EQ(droits.size(), 1) << droits.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(droits[0].startsWith(QStringLiteral("Les droits de l'utilisateur proviseur (Le Proviseur) ont été enregistrés")))
        << droits[0].toStdString();
    EXPECT_TRUE(droits[0].endsWith(QStringLiteral("Vos droits ont été enregistrés. Ils prendront effet à votre prochaine connexion "
                                                  "(Fichier > Déconnexion, puis reconnectez-vous).")));
    // Rights are taken up at login, as the message just checked says, so the current session would
    // still lack them.
    ASSERT_NO_FATAL_FAILURE(Deconnecter());
    ASSERT_NO_FATAL_FAILURE(Connecter(kAdmin, kAdminPass));
    // Skips what the logout and the login displayed. ModeleDesBulletins expects exactly one
    // message of its own.
    Nouveaux();

    // 2. The card model; section, levels, classes, subjects, teachers and their accounts, the
    //    subjects of each class.
    ASSERT_NO_FATAL_FAILURE(ModeleDesBulletins());
    // The order is needed: the teachers and the subjects have to exist before MatieresDesClasses
    // can join them to a class.
    ASSERT_NO_FATAL_FAILURE(Structure());
    ASSERT_NO_FATAL_FAILURE(Personnel());
    ASSERT_NO_FATAL_FAILURE(MatieresDesClasses());
    EXPECT_EQ(Rows(QStringLiteral("SELECT classe, matiere, enseignant, coefficient FROM classe_matiere WHERE classe = '6A' "
                                  "ORDER BY coefficient DESC, matiere"))
                  .size(),
              6);

    // 3. Twelve students, two with photos.
    ASSERT_NO_FATAL_FAILURE(Inscriptions());
    ASSERT_NO_FATAL_FAILURE(InscrireLeDouzieme());
    // Eleven from the form and one from the workbook. The next line shows that they share out so
    // that 6A has six.
    EXPECT_EQ(Count(QStringLiteral("eleve")), 12);
    EXPECT_EQ(eleves_[QStringLiteral("6A")].size(), 6);
    EXPECT_EQ(Count(QStringLiteral("photos"), QStringLiteral("photo IS NOT NULL")), 2);
    // The head count is stored with the class and not computed on reading, so both ways of adding
    // a student must keep it up to date.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '6A'")).toInt(), 6);

    // 4. Two assignments, 40 and 60, per subject and class for sequences 1 and 2.
    ASSERT_NO_FATAL_FAILURE(Evaluations());

    // 5. Each teacher logs in the first time, chooses his password, and types his marks.
    for (int e : {0, 1}) {
        ASSERT_NO_FATAL_FAILURE(Deconnecter());
        ASSERT_NO_FATAL_FAILURE(PremiereConnexionEnseignant(e));
        ASSERT_NO_FATAL_FAILURE(SaisirNotes(e));
        // Each save says how many marks it stored and for which class and subject: the six of the
        // class, then the one corrected.
        QStringList enregistrees;
        // Rebuilds the messages in the order of entry. For each subject k = 0 to 3 stands for
        // sequence 1 assignments 1 and 2, then sequence 2 assignments 1 and 2, so the correction
        // follows k = 1 of the first subject. That gives 13 texts for the first teacher and 12 for
        // the second.
        for (const Matiere& m : kMatieres)
            if (m.enseignant == e)
                for (int k = 0; k < 4; ++k) {
                    enregistrees << QStringLiteral("6 notes enregistrées (classe 6A, ") + QString::fromUtf8(m.libelle);
                    if (&m == &kMatieres[0] && k == 1) enregistrees << QStringLiteral("1 note enregistrée (classe 6A, ") + QString::fromUtf8(m.libelle);
                }
        const QStringList dits = Nouveaux();
        ASSERT_EQ(dits.size(), enregistrees.size()) << dits.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < dits.size(); ++i) EXPECT_TRUE(dits[i].startsWith(enregistrees[i])) << dits[i].toStdString();
    }

    // 6. The administrator computes the sequence marks and averages, then the term averages.
    ASSERT_NO_FATAL_FAILURE(Deconnecter());
    ASSERT_NO_FATAL_FAILURE(Connecter(kAdmin, kAdminPass));
    Nouveaux();
    ASSERT_NO_FATAL_FAILURE(Calculs());
    const QList<Resultat> attendus = ResultatsAttendus();
    for (int i = 0; i < attendus.size(); ++i) {
        // attendus has the order of registration, so the same index gives the matricule of the
        // student.
        const QString mat = eleves_[QStringLiteral("6A")][i];
        // The tolerance covers the rounding between two separate computations, and is far below
        // the two decimals that are printed.
        EXPECT_NEAR(Scalar(QStringLiteral("SELECT moyenne FROM moyenne_trim WHERE eleve = '%1' AND trimestre = '1'").arg(mat)).toDouble(),
                    attendus[i].moyenne, 1e-6)
            << attendus[i].nom.toStdString();
    }

    // 7. The cards of 6A in one PDF: each page carries its student's name, term average and rank.
    const QString cartes = Bulletins();
    ASSERT_FALSE(cartes.isEmpty()) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(PdfPages(cartes), 6);
    QList<Resultat> parNom = attendus;
    // The merged file follows the alphabet while the results follow the registration. A sorted
    // copy is used so that attendus keeps its order for the minutes below.
    std::sort(parNom.begin(), parNom.end(), [](const Resultat& a, const Resultat& b) { return a.nom < b.nom; });
    for (int p = 0; p < parNom.size(); ++p) {
        // Page numbers start at 1 and positions at 0. Reading a single page makes sure that the
        // average found belongs to the name on that page.
        const QString page = Simplifie(PdfTexte(cartes, p + 1));
        const Resultat& r = parNom[p];
        SCOPED_TRACE(r.nom.toStdString());
        EXPECT_TRUE(page.contains(QStringLiteral("BULLETIN TRIMESTRIEL N° 1"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Noms & prénom : ") + r.nom)) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Moyenne: ") + Moyenne(r.moyenne) + QStringLiteral("/20"))) << page.toStdString();
        // "/6" is the number of students in the class, so this text also checks the head count on
        // the card.
        EXPECT_TRUE(page.contains(QStringLiteral("Rang: ") + Rang(r.rang) + QStringLiteral("/6"))) << page.toStdString();
    }
    // The minutes: one row per student, with his term average and rank.
    const QString pv = ProcesVerbal();
    ASSERT_TRUE(QFile::exists(pv)) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    const QString textePv = Simplifie(PdfTexte(pv));
    EXPECT_TRUE(textePv.contains(QStringLiteral("Procès verbal Trimestriel N° 1, classe de Sixième A"))) << textePv.toStdString();
    for (int i = 0; i < attendus.size(); ++i) {
        const Resultat& r = attendus[i];
        const QString ligne = QStringLiteral("%1 %2 ").arg(eleves_[QStringLiteral("6A")][i], r.nom);
        // The row is found by matricule and name together, as both are printed side by side. The
        // offset is then used to look just behind them.
        const qsizetype debut = textePv.indexOf(ligne);
        ASSERT_GE(debut, 0) << ligne.toStdString() << "\n" << textePv.toStdString();
        // Limits the search to the 120 characters after the name, so that the average and rank of
        // a student far down the table cannot satisfy the check.
        const QString suite = textePv.mid(debut + ligne.size(), 120);
        // The minutes show the rank as a bare number next to the average. The blanks around the
        // pair keep rank 1 from matching the start of a longer number.
        EXPECT_TRUE(suite.contains(QStringLiteral(" %1 %2 ").arg(Moyenne(r.moyenne)).arg(r.rang))) << r.nom.toStdString() << " : " << suite.toStdString();
    }

    // 8. The journal: every login, and each journaled operation of the road.
    // Each login (the teachers' first ones too), and the journaled operations of the road.
    const auto journal = [&](const QString& utilisateur, const QString& operation, const QString& libelle) {
        // The label is a LIKE pattern: % stands for any text, and without it the whole label has
        // to match. Since it goes into the SQL as it is, callers double each apostrophe.
        return Count(QStringLiteral("journal"), QStringLiteral("utilisateur = '%1' AND operation = '%2' AND libelle LIKE '%3'")
                                                    .arg(utilisateur, operation, libelle));
    };
    // Three logins: after the wizard, after the rights were granted, and before the computations.
    EXPECT_EQ(connexions_.value(kAdmin), 3);
    EXPECT_EQ(journal(kAdmin, QStringLiteral("Modification"), QStringLiteral("Modification des droits de l''utilisateur :  ") + kAdmin + QLatin1Char('%')), 1);
    for (const QString& niveau : {QStringLiteral("6E--Sixième-- Ordre : 1"), QStringLiteral("5E--Cinquième-- Ordre : 2")})
        EXPECT_EQ(journal(kAdmin, QStringLiteral("Ajout"), QStringLiteral("Ajout du niveau d''étude: ") + niveau), 1) << niveau.toStdString();
    for (const QString& classe : {QStringLiteral("6A"), QStringLiteral("5A")})
        EXPECT_EQ(journal(kAdmin, QStringLiteral("Ajout"), QStringLiteral("Ajout de la classe ") + classe), 1);
    for (const Matiere& m : kMatieres)
        EXPECT_EQ(journal(kAdmin, QStringLiteral("Ajout"), QStringLiteral("Ajout de la matière: %1--%2").arg(QLatin1String(m.code), QString::fromUtf8(m.libelle))), 1)
            << m.code;
    // Both accounts were created in one operation, which leaves one row naming the two teachers
    // and not one for each.
    EXPECT_EQ(journal(kAdmin, QStringLiteral("Ajout"), QStringLiteral("Ajout des enseignant [%1,%2] comme utilisateur").arg(matricules_[0], matricules_[1])), 1);
    // Each student registered through the form has his row; the workbook import writes none.
    const QString importe = eleves_[QLatin1String(kDouzieme.classe)].constLast();
    // Goes through the twelve students: the eleven from the form must have one row and the
    // imported one none. The class is left to the wildcard.
    for (auto it = noms_.cbegin(); it != noms_.cend(); ++it)
        EXPECT_EQ(journal(kAdmin, QStringLiteral("Ajout"), QStringLiteral("Ajout de l''élève : %1 - %2 en classe de %").arg(it.key(), it.value())),
                  it.key() == importe ? 0 : 1)
            << it.value().toStdString();
    for (int e : {0, 1}) {
        const QString login = matricules_[e];
        EXPECT_EQ(connexions_.value(login), 2);
        EXPECT_EQ(journal(kAdmin, QStringLiteral("Modification"), QStringLiteral("Modification des droits de l''utilisateur :  ") + login + QLatin1Char('%')), 1);
        EXPECT_EQ(journal(login, QStringLiteral("Modification"), QStringLiteral("Initialisation du mot de passe par l''utilisateur: ") + login), 1);
        // The first save of each assignment's marks.
        for (const Matiere& m : kMatieres) {
            if (m.enseignant != e) continue;
            // The label names the subject, the class and the sequence but not the assignment, so
            // the two assignments of a sequence give two equal rows.
            for (int sequence : {1, 2})
                EXPECT_EQ(journal(login, QStringLiteral("Ajout"),
                                  QStringLiteral("Ajout des notes de : %1--6A--Séquence %2").arg(QString::fromUtf8(m.libelle)).arg(sequence)),
                          2)
                    << m.code << " " << sequence;
        }
    }
    // Compares the journal with the logins counted by Connecter, for the administrator and both
    // teachers. It has to stand before the change of year, since later logins are added to the
    // same counters but the journal read here is the first year's.
    for (auto it = connexions_.cbegin(); it != connexions_.cend(); ++it)
        EXPECT_EQ(Count(QStringLiteral("journal"), QStringLiteral("operation = 'Connexion' AND utilisateur = '%1' AND libelle LIKE '%Connexion réussie%'")
                                                       .arg(it.key())),
                  it.value())
            << it.key().toStdString();
    const auto modifs = Rows(QStringLiteral("SELECT N.eleve, M.ancienne_note, M.nouvelle_note, M.login_initiateur FROM modifications_notes M "
                                            "JOIN note N ON N.id = M.id_note"));
    // One row for the whole term: first entries are not changes, and the second save, which sent
    // the full grid again, must record just the mark that differs.
    ASSERT_EQ(modifs.size(), 1);
    EXPECT_EQ(modifs[0][0].toString(), eleves_[QStringLiteral("6A")][0]);
    // An exact comparison is possible because the marks are whole or half numbers, which a double
    // holds exactly: 18.5 before and 17.5 after.
    EXPECT_EQ(modifs[0][1].toDouble(), NoteSaisie(0, 0, 1, 1));
    EXPECT_EQ(modifs[0][2].toDouble(), kNoteCorrigee);
    EXPECT_EQ(modifs[0][3].toString(), matricules_[0]);

    // 9. The next school year. The installer records it with its administrator and closes the
    //    first; the program starts on it and its login offers both years.
    ASSERT_NO_FATAL_FAILURE(AnneeSuivante());
    // Recording the new year must also clear the flag of the first, so that one active year
    // remains.
    EXPECT_EQ(Textes(Rows(QStringLiteral("SELECT code, active FROM %1.annee_scolaire ORDER BY code").arg(CentralDb))),
              (QStringList{Year + QStringLiteral("|0"), Suivante + QStringLiteral("|1")}));
    // Skips the earlier messages, so that the empty list expected after Demarrer shows a start
    // without a wizard or a warning.
    Nouveaux();
    Demarrer();
    EXPECT_EQ(Nouveaux(), QStringList());
    ASSERT_TRUE(Password->isVisible());
    QStringList annees;
    for (int i = 0; i < Password->ComboBoxAnnees->count(); ++i) annees << Password->ComboBoxAnnees->itemText(i);
    // Both years are offered although the first is no longer active; the active one is the year
    // selected in advance.
    EXPECT_EQ(annees, (QStringList{Year, Suivante}));
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), Suivante);
    //    Its administrator gives himself the rights of the school's work and sets up the structure
    //    of the new year.
    ASSERT_NO_FATAL_FAILURE(Connecter(kAdmin, kAdminPassSuivante));
    EXPECT_EQ(Session().Annee, Suivante);
    // The account made by the installer is listed as "Administrateur" and not under the name typed
    // in the first year's wizard. The rights given in the first year do not follow, so they are
    // granted again.
    ASSERT_NO_FATAL_FAILURE(Droits(QStringLiteral("Administrateur"),
                                   {QStringLiteral("CheckBoxToutSelectionnerBase"), QStringLiteral("CheckBoxToutSelectionnerEleves"),
                                    QStringLiteral("CheckBoxToutSelectionnerNotes"),
                                    QStringLiteral("CheckBoxToutSelectionnerParametresReport"),
                                    QStringLiteral("CheckBoxToutSelectionnerReportAutres")},
                                   {}));
    ASSERT_NO_FATAL_FAILURE(Deconnecter());
    ASSERT_NO_FATAL_FAILURE(Connecter(kAdmin, kAdminPassSuivante));
    Nouveaux();
    // Runs the same entries against the new year's empty tables. Its counts of two levels, two
    // classes and six subjects would not hold if anything had been carried over.
    ASSERT_NO_FATAL_FAILURE(Structure());
    //    Two girls of the first year come back in 5A, with their photos: ABENA promoted from 6A,
    //    MBALLA repeating 5A.
    ASSERT_NO_FATAL_FAILURE(Reinscrire(QStringLiteral("6A"), {QStringLiteral("ABENA Claire")}, QStringLiteral("Cinquième"), QStringLiteral("5A")));
    ASSERT_NO_FATAL_FAILURE(Reinscrire(QStringLiteral("5A"), {QStringLiteral("MBALLA Agnès")}, QStringLiteral("Cinquième"), QStringLiteral("5A")));
    const QStringList reinscrits = Nouveaux();
    ASSERT_EQ(reinscrits.size(), 2) << reinscrits.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(reinscrits[0].startsWith(QStringLiteral("1 élève(s) réinscrit(s) en classe de 5A :\r\n")));
    // The count of repeaters appears when the new class is on the same level as the old one. Here
    // that is 5A to 5A, whereas 6A to 5A above is a promotion and its message has no such part.
    EXPECT_TRUE(reinscrits[1].startsWith(QStringLiteral("1 élève(s) réinscrit(s) en classe de 5A, dont 1 redoublant(s) :\r\n")));
    EXPECT_TRUE(reinscrits[1].endsWith(QStringLiteral(" - MBALLA Agnès (ancienne classe 5A), redoublant")));
    EXPECT_EQ(Count(QStringLiteral("eleve")), 2);
    // Positions 0 and 5 of the table are the two students enrolled again, each paired with the
    // repeater flag her record must hold.
    for (const auto& [e, redoublant] : {std::pair{&kEleves[0], "0"}, std::pair{&kEleves[5], "1"}}) {
        SCOPED_TRACE(e->nom);
        // Searches the map by value, which is possible because no two students have the same full
        // name. An unknown name gives an empty string, caught by the next line.
        const QString mat = noms_.key(QString::fromUtf8(e->nom) + QLatin1Char(' ') + QString::fromUtf8(e->prenom));
        ASSERT_FALSE(mat.isEmpty());
        // Finding the record under the old matricule shows that the number was kept. Name, birth
        // date and sex must be those typed in the first year; class and repeater flag are the new
        // ones.
        EXPECT_EQ(Textes(Rows(QStringLiteral("SELECT P.nom, P.pnom, E.dnais, E.sexe, E.idclasse, E.redoublant FROM eleve E "
                                             "JOIN personne P ON P.mat = E.mat WHERE E.mat = '%1'").arg(mat))),
                  (QStringList{QStringList{QString::fromUtf8(e->nom), QString::fromUtf8(e->prenom),
                                           naissances_.value(mat).toString(Qt::ISODate), QStringLiteral("F"), QStringLiteral("5A"),
                                           QString::fromLatin1(redoublant)}
                                   .join(QLatin1Char('|'))}));
        // The photo is the one of the first year, byte for byte.
        const QByteArray photo = Scalar(QStringLiteral("SELECT photo FROM photos WHERE matricule = '%1'").arg(mat)).toByteArray();
        // Needed before the comparison, since two missing photos would be equal as well.
        EXPECT_FALSE(photo.isEmpty());
        // The first year's table is named with its database, because the connection now uses the
        // new year's.
        EXPECT_EQ(photo, Scalar(QStringLiteral("SELECT photo FROM %1.photos WHERE matricule = '%2'").arg(YearDb, mat)).toByteArray());
        EXPECT_EQ(Count(QStringLiteral("journal"), QStringLiteral("utilisateur = '%1' AND operation = 'Ajout' AND libelle LIKE "
                                                                  "'Ajout de l''élève (Ancien Elève) : %2 - %'")
                                                       .arg(kAdmin, mat)),
                  1);
    }
    // The stored head count must have grown with each of the two enrolments, made in two separate
    // openings of the form.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '5A'")).toInt(), 2);
}
