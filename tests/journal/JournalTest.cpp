// The audit journal: the writer (transaction, server clock, workstation), the browser's filters and
// sorting driven headless, and the printout of a filtered journal as a PDF.

#include "ApplicationConstants.h"
#include "DbTest.h"
#include "IntervalleHorloge.h"
#include "JournalU.h"
#include "System.h"
#include "TQDataModuleU.h"
#include "UniteImprimeJournal.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeEdit>

// Checks the audit journal at three points against a test database. The writer is called directly
// and its row read back with SQL, compared with the server's clock and with the caller's
// transaction. The browser tests share a fixture that seeds users and journal rows, opens the form
// and reads its dataset, so a filter or sort is judged by the list of event texts it leaves, in
// order. The printout is made from the browser's current filters, then read both as PDF text and
// as a page model.
class JournalTest : public DbTest {};

TEST_F(JournalTest, WriterJoinsTheTransactionAndUsesOneServerClockReading)
{
    TTQDataModule* dm = TQDataModule;
    dm->StartTransaction();
    TJournal::UpdateJournal(QStringLiteral("admin"), QStringLiteral("Ajout de la classe 6e A"), QStringLiteral("Ajout"),
                            QStringLiteral("Gestion des elements de base"));
    // The rollback must take the journal row with it, which holds only if the row was written
    // inside the caller's transaction. The committed write further down shows that a row does get
    // stored.
    dm->RollbackTransaction();
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // An empty login writes nothing, in or out of a transaction.
    TJournal::UpdateJournal(QString(), QStringLiteral("x"), QStringLiteral("Ajout"), QStringLiteral("Gestion des eleves"));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // The interval is opened before the write and closed after the commit, so the stored minute is
    // compared with what the server's clock read around the write. A single reading could fall in
    // the next minute and fail for no reason.
    TIntervalleHorloge ecriture(TIntervalleHorloge::Serveur);
    dm->StartTransaction();
    // The text carries an apostrophe and one backslash (doubled here for C++ only). Both have a
    // meaning inside a MySQL string literal, so the row comes back unchanged only if the writer
    // passes the text on without SQL reading them.
    TJournal::UpdateJournal(QStringLiteral("admin"), QStringLiteral("Ajout de l'élève O'Neil \\ 6e A"), QStringLiteral("Ajout"),
                            QStringLiteral("Gestion des eleves"));
    dm->CommitTransaction();
    ecriture.Fermer();
    // Date and time are formatted by the server, so the comparison is between texts and does not
    // depend on how the driver converts them. They are columns 5 and 6 of the row.
    const auto rows = Rows(QStringLiteral("SELECT utilisateur, libelle, poste, operation, domaine, DATE_FORMAT(`date`, '%Y/%m/%d'), "
                                          "TIME_FORMAT(heure, '%H:%i:%s') FROM journal"));
    // Stops the test here when there is no row, since first() on an empty list is not allowed.
    ASSERT_EQ(rows.size(), 1);
    const QVariantList& r = rows.first();
    EXPECT_EQ(r[0].toString(), QStringLiteral("admin"));
    EXPECT_EQ(r[1].toString(), QStringLiteral("Ajout de l'élève O'Neil \\ 6e A"));
    // The workstation column is the computer's name, followed by a hyphen and the IPv4 address
    // when the machine has one. The expected value is built both ways so that the test also passes
    // on a machine with no network.
    const QString ip = FirstIPv4Address();
    EXPECT_EQ(r[2].toString(), ip.isEmpty() ? ComputerName() : ComputerName() + QLatin1Char('-') + ip);
    EXPECT_EQ(r[3].toString(), QStringLiteral("Ajout"));
    EXPECT_EQ(r[4].toString(), QStringLiteral("Gestion des eleves"));
    EXPECT_TRUE(r[6].toString().endsWith(QStringLiteral(":00"))) << "no seconds stored: " << r[6].toString().toStdString();
    // The stored date and time are the server's moment of the write, cut to the minute.
    EXPECT_TRUE(EstLUn(r[5].toString() + QLatin1Char(' ') + r[6].toString(), ecriture.Textes(QStringLiteral("yyyy/MM/dd HH:mm:00"))));

    // A failing write never reaches the caller, and the caller's transaction goes on.
    Exec(QStringLiteral("RENAME TABLE journal TO journal_hors"));
    // The rename comes before the transaction starts, because MySQL commits implicitly on RENAME
    // TABLE. For the same reason the table gets its name back only after the commit.
    dm->StartTransaction();
    EXPECT_NO_THROW(TJournal::UpdateJournal(QStringLiteral("admin"), QStringLiteral("perdu"), QStringLiteral("Ajout"),
                                            QStringLiteral("Gestion des eleves")));
    // The transaction is still open after the failed write, so the caller can go on to its own
    // commit.
    EXPECT_TRUE(dm->Tx);
    dm->CommitTransaction();
    Exec(QStringLiteral("RENAME TABLE journal_hors TO journal"));
}

// A browser opened as the menu opens it, over five rows: four on 1 January of this year and one
// on the last day of the previous year (the workstation's year, the one the browser opens on).
class JournalBrowserTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The rows of the journal hold the login while the browser's list shows the name, so the
        // two differ here on purpose ("paul" and "Paul Ngo"). The account "ancien" has etat '0'
        // and must stay out of the list.
        Exec(QStringLiteral("INSERT INTO utilisateur (login, pass, etat, nom) VALUES ('admin', SHA1('a'), '1', 'Administrateur'), "
                            "('paul', SHA1('p'), '1', 'Paul Ngo'), ('ancien', SHA1('x'), '0', 'Ancien compte')"));
        Exec(QStringLiteral("INSERT INTO configuration (nom_fr) VALUES ('Lycée de Nkolbisson')"));
        annee = QDate::currentDate().year();
        // 1 January is never later than today, so those rows fall in the browser's opening period
        // on whatever day the test runs. 31 December of the year before lies one day outside it.
        const QString jan1 = QStringLiteral("%1/01/01").arg(annee), dec31 = QStringLiteral("%1/12/31").arg(annee - 1);
        const QString admin = QStringLiteral("Administration de la Base de donnees");
        struct R { QString user, date, time, op, domain, text; };
        // Each row has its own time, so newest first has a single right answer. The last row
        // shares operation and domain with the second, so only the period tells them apart.
        const R rows[] = {
            {"admin", jan1, "08:00", "Connexion", admin, "Connexion réussie."},
            {"paul", jan1, "09:15", "Ajout", "Gestion des eleves", "Ajout de l'élève NGO"},
            {"paul", jan1, "10:30", "Modification", "Gestion des notes", "Modification des notes de 6e A"},
            {"admin", jan1, "11:45", "Déconnexion", admin, "Déconnexion."},
            {"admin", dec31, "23:59", "Ajout", "Gestion des eleves", "Ancienne ligne"},
        };
        // The values are spliced into the SQL text, hence the doubled apostrophes. The six values
        // go in one arg() call, which replaces all markers at once: a percent sign and digit
        // inside a value would not be taken for a marker.
        for (const R& r : rows)
            Exec(QStringLiteral("INSERT INTO journal (poste, utilisateur, date, heure, operation, domaine, libelle) "
                                "VALUES ('PC-10.0.0.1', '%1', '%2', '%3', '%4', '%5', '%6')")
                     .arg(r.user, r.date, r.time, r.op, r.domain, QString(r.text).replace(QLatin1Char('\''), QStringLiteral("''"))));
        // Must be set before the browser opens: it runs while the form is up, notes the rows shown
        // and returns the result that closes it. It reads through journal, which is assigned
        // before Ouvrir() is called.
        DialogTest::OnForm(QStringLiteral("TJournal"), [this](QDialog*) {
            shownRows = Texts();
            return int(mrClose);
        });
        journal = new TJournal();
        Ouvrir();
    }
    // Opens the browser on its own filters: from 1 January to today, by the workstation's clock
    // read around the opening. A run that crossed New Year since the rows were written moves them
    // into the year the browser opened on, and opens it again.
    void Ouvrir()
    {
        TIntervalleHorloge ouverture(TIntervalleHorloge::Poste);
        journal->Ouvrir(Year);
        ++ouvertures;
        ouverture.Fermer();
        // The end of the period is taken as the day the browser opened on. The interval may span
        // midnight, so either day it touches is accepted.
        jour = journal->DateTimePicker2->date();
        EXPECT_TRUE(ouverture.Jours().contains(jour)) << jour.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(journal->DateTimePickerDateDebut->date(), QDate(jour.year(), 1, 1));
        if (jour.year() != annee) {
            // Every row moves by the same number of years, so the old one stays on the last day of
            // the year before. For rows of 2024 and a browser opened in 2025, 2024/01/01 becomes
            // 2025/01/01 and 2023/12/31 becomes 2024/12/31.
            Exec(QStringLiteral("UPDATE journal SET `date` = DATE_ADD(`date`, INTERVAL %1 YEAR)").arg(jour.year() - annee));
            annee = jour.year();
            journal->Ouvrir(Year);
            ++ouvertures;
        }
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down. If SetUp stopped before creating it,
        // the pointer is still null and the delete does nothing.
        delete journal;
        DbTest::TearDown();
    }
    QStringList Texts() const
    {
        // Walks the form's own dataset, so the cursor moves. It ends on the first row, not on the
        // row that was current before the call.
        QStringList out;
        TClientDataSet* d = journal->ClientDataSet1;
        for (d->First(); !d->Eof(); d->Next()) out << d->FieldByName(QStringLiteral("libelle")).AsString();
        d->First();
        return out;
    }
    static QStringList L(std::initializer_list<const char*> texts)
    {
        QStringList out;
        for (const char* t : texts) out << QString::fromUtf8(t);
        return out;
    }

    TJournal* journal = nullptr;
    QStringList shownRows;
    int annee = 0;       // the year of the rows
    QDate jour;          // the day the browser opened on
    int ouvertures = 0;  // the browser opened (once, twice across New Year)
};

TEST_F(JournalBrowserTest, OpensOnThisYearNewestFirstAndFilters)
{
    // One TJournal for each opening and nothing else, so an extra message box or form would fail
    // here too.
    EXPECT_EQ(DialogTest::FormsShown(), QStringList(ouvertures, QStringLiteral("TJournal")));
    // These rows were read while the form was up. The row of 31 December is absent because the
    // period starts on 1 January.
    EXPECT_EQ(shownRows, L({"Déconnexion.", "Modification des notes de 6e A", "Ajout de l'élève NGO", "Connexion réussie."}));
    EXPECT_EQ(journal->Memo1->toPlainText(), QStringLiteral("Déconnexion."));
    // Active accounts by name, "Tout" first; the operation and domain lists in their fixed order.
    QStringList users;
    for (int i = 0; i < journal->ComboBoxUtilisateur->count(); ++i) users << journal->ComboBoxUtilisateur->itemText(i);
    EXPECT_EQ(users, L({"Tout", "Administrateur", "Paul Ngo"}));
    ASSERT_EQ(journal->ComboBoxOperation->count(), 7);
    EXPECT_EQ(journal->ComboBoxOperation->itemText(0), QStringLiteral("(Toutes les opérations)"));
    EXPECT_EQ(journal->ComboBoxOperation->itemText(6), OperationsJournal.last());
    ASSERT_EQ(journal->ComboBoxDomaine->count(), 11);
    EXPECT_EQ(journal->ComboBoxDomaine->itemText(9), QStringLiteral("Administration de la Base de donnees"));

    struct Case {
        const char* what;
        std::function<void(TJournal*)> set;
        QStringList expected;
    };
    // The lambdas only set the widgets, and nothing asks for a refresh, so each change must reload
    // the rows by itself. Those that use annee read it when they run, after Ouvrir() may have
    // moved it. The two text cases are typed in capitals, accents included, and must still find
    // the lower-case rows.
    const Case cases[] = {
        {"user", [](TJournal* j) { j->ComboBoxUtilisateur->setCurrentIndex(j->ComboBoxUtilisateur->findText(QStringLiteral("Paul Ngo"))); },
         L({"Modification des notes de 6e A", "Ajout de l'élève NGO"})},
        {"operation", [](TJournal* j) { j->ComboBoxOperation->setCurrentIndex(j->ComboBoxOperation->findText(QStringLiteral("Ajout"))); },
         L({"Ajout de l'élève NGO"})},
        {"domain", [](TJournal* j) { j->ComboBoxDomaine->setCurrentIndex(j->ComboBoxDomaine->findText(QStringLiteral("Gestion des notes"))); },
         L({"Modification des notes de 6e A"})},
        {"period", [this](TJournal* j) { j->DateTimePickerDateDebut->setDate(QDate(annee - 1, 12, 1)); },
         L({"Déconnexion.", "Modification des notes de 6e A", "Ajout de l'élève NGO", "Connexion réussie.", "Ancienne ligne"})},
        {"period and operation", [this](TJournal* j) {
             // The filters add up: the longer period lets in all five rows, and the operation then
             // leaves the two "Ajout" ones.
             j->DateTimePickerDateDebut->setDate(QDate(annee - 1, 12, 1));
             j->ComboBoxOperation->setCurrentIndex(j->ComboBoxOperation->findText(QStringLiteral("Ajout")));
         }, L({"Ajout de l'élève NGO", "Ancienne ligne"})},
        {"time range off", [](TJournal* j) { j->DateTimePicker3->setTime(QTime(9, 0)); j->DateTimePicker4->setTime(QTime(10, 59)); },
         L({"Déconnexion.", "Modification des notes de 6e A", "Ajout de l'élève NGO", "Connexion réussie."})},
        {"time range on", [](TJournal* j) {
             // With the box ticked, 09:00 to 10:59 keeps 09:15 and 10:30 and drops 08:00 and
             // 11:45. The case before sets the same times without the box and keeps all four rows.
             j->DateTimePicker3->setTime(QTime(9, 0)); j->DateTimePicker4->setTime(QTime(10, 59)); j->CheckBox5->setChecked(true);
         }, L({"Modification des notes de 6e A", "Ajout de l'élève NGO"})},
        {"text", [](TJournal* j) { j->EditContenant->setText(QStringLiteral("NOTES")); }, L({"Modification des notes de 6e A"})},
        {"text with quote", [](TJournal* j) { j->EditContenant->setText(QStringLiteral("L'ÉLÈVE")); }, L({"Ajout de l'élève NGO"})},
    };
    for (const Case& c : cases) {
        Ouvrir();  // resets every filter
        c.set(journal);
        EXPECT_EQ(Texts(), c.expected) << c.what;
    }
}

TEST_F(JournalBrowserTest, TitleClicksSortAscendingThenDescending)
{
    // Within one user the rows run from oldest to newest: 08:00 and 11:45 for admin, then 09:15
    // and 10:30 for paul.
    journal->DBGrid1TitleClick(QStringLiteral("utilisateur"));
    EXPECT_EQ(journal->Trisens, QStringLiteral("ASC"));
    EXPECT_EQ(Texts(), L({"Connexion réussie.", "Déconnexion.", "Ajout de l'élève NGO", "Modification des notes de 6e A"}));
    journal->DBGrid1TitleClick(QStringLiteral("utilisateur"));
    EXPECT_EQ(journal->Trisens, QStringLiteral("DESC"));
    // Only the clicked column is reversed. paul now comes before admin, but 09:15 still precedes
    // 10:30 within his rows.
    EXPECT_EQ(Texts(), L({"Ajout de l'élève NGO", "Modification des notes de 6e A", "Connexion réussie.", "Déconnexion."}));
    // A click on another column starts ascending again, although the previous sort was descending.
    journal->DBGrid1TitleClick(QStringLiteral("operation"));
    EXPECT_EQ(Texts(), L({"Ajout de l'élève NGO", "Connexion réussie.", "Déconnexion.", "Modification des notes de 6e A"}));
    // A sort field that is no column falls back to newest first.
    journal->Trich = QStringLiteral("libelle; DROP TABLE journal");
    // Trich is set directly, past the title click, so the refresh itself has to refuse the value.
    // The order expected is newest first even though the last click left the sort ascending.
    journal->RafraichirTab();
    EXPECT_EQ(Texts(), L({"Déconnexion.", "Modification des notes de 6e A", "Ajout de l'élève NGO", "Connexion réussie."}));
}

TEST_F(JournalBrowserTest, RowsOfOneMinuteKeepTheOrderOfTheirNumbers)
{
    // Three rows written in one minute, the later ones by users who sort first.
    const QString jan1 = QStringLiteral("%1/01/01").arg(annee);
    // Inserted in this order, so the row numbers follow it. At 14:05 they are later than the
    // fixture's rows of that day and come first in the default order.
    const char* const rows[][2] = {{"paul", "Premier"}, {"admin", "Deuxième"}, {"admin", "Troisième"}};
    for (const auto& r : rows)
        Exec(QStringLiteral("INSERT INTO journal (poste, utilisateur, date, heure, operation, domaine, libelle) "
                            "VALUES ('PC', '%1', '%2', '14:05', 'Ajout', 'Gestion des eleves', '%3')")
                 .arg(QString::fromUtf8(r[0]), jan1, QString::fromUtf8(r[1])));
    // The rows were added after the browser opened, so it has to read the table again.
    journal->RafraichirTab();
    EXPECT_EQ(Texts().mid(0, 3), L({"Troisième", "Deuxième", "Premier"}));  // newest first
    journal->DBGrid1TitleClick(QStringLiteral("operation"));
    // The fixture's own "Ajout" row sorts among these three, so the anchored pattern keeps just
    // the three texts whose relative order matters.
    const QStringList ajouts = Texts().filter(QRegularExpression(QStringLiteral("^(Premier|Deuxième|Troisième)$")));
    EXPECT_EQ(ajouts, L({"Premier", "Deuxième", "Troisième"}));
    journal->DBGrid1TitleClick(QStringLiteral("date"));
    EXPECT_EQ(Texts().filter(QRegularExpression(QStringLiteral("^(Premier|Deuxième|Troisième)$"))),
              L({"Premier", "Deuxième", "Troisième"}));
}

TEST_F(JournalBrowserTest, PrintoutOfAFilteredJournal)
{
    journal->ComboBoxUtilisateur->setCurrentIndex(journal->ComboBoxUtilisateur->findText(QStringLiteral("Paul Ngo")));
    // The caller owns the report that PreparerImpression() returns, and the pointer frees it.
    std::unique_ptr<TImprimeJournal> printout(journal->PreparerImpression());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("journal.pdf"));
    printout->QuickRep1->ExportToPDF(pdf);
    QProcess p;
    // Needs pdftotext on the path. The final "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits without a time limit, and is false if the program could not be started.
    ASSERT_TRUE(p.waitForFinished(-1));
    // The layout option pads columns with spaces and breaks lines. Reducing each run of whitespace
    // to one space lets a phrase be found whatever the spacing.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const QString& expected :
         {QStringLiteral("JOURNAL DES OPÉRATIONS DE L'UTILISATEUR Paul Ngo - paul"),
          QStringLiteral("PÉRIODE DU 01/01/%1 AU %2").arg(jour.year()).arg(jour.toString(QStringLiteral("dd/MM/yyyy"))),
          QStringLiteral("Lycée de Nkolbisson"), QStringLiteral("Année scolaire: ") + Year, QStringLiteral("REPUBLIC OF CAMEROON"),
          QStringLiteral("Modification des notes de 6e A"), QStringLiteral("Ajout de l'élève NGO"), QStringLiteral("Gestion des notes"),
          QStringLiteral("Intitulé"), QStringLiteral("Imprimé le")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // An admin row, which shows that the printout follows the user filter and not the whole
    // period.
    EXPECT_FALSE(text.contains(QStringLiteral("Connexion réussie.")));

    // With the "all" entry the plain title; a long event text makes every column of its line as tall.
    Exec(QStringLiteral("UPDATE journal SET libelle = REPEAT('Texte long du journal ', 20) WHERE libelle = 'Connexion réussie.'"));
    // Entry 0 is "Tout". The change of user comes after the UPDATE, so the rows it reloads already
    // hold the long text: 20 times 22 characters, 440 in all.
    journal->ComboBoxUtilisateur->setCurrentIndex(0);
    printout.reset(journal->PreparerImpression());
    const TQRPageModel model = printout->QuickRep1->Prepare();
    ASSERT_GE(model.PageCount(), 1);
    // A reference into model, which has to live as long as page is used.
    const TQRPreparedPage& page = model.Pages.first();
    ASSERT_TRUE(page.Find(QStringLiteral("QRLabelTitre")));
    EXPECT_EQ(page.Find(QStringLiteral("QRLabelTitre"))->Text, QStringLiteral("JOURNAL DES OPÉRATIONS"));
    const auto events = page.FindAll(QStringLiteral("QRDBTextLibelle"));
    const auto users = page.FindAll(QStringLiteral("QRDBText2"));
    ASSERT_EQ(events.size(), 4);
    ASSERT_EQ(users.size(), 4);
    // Newest first puts the 08:00 row, now the long one, last at index 3, and the short
    // "Déconnexion." at index 0. More than twice the height means the text wrapped over several
    // lines.
    EXPECT_GT(events[3]->Rect.height(), 2 * events[0]->Rect.height());
    // Index i is the same printed line in both lists, so the short user cell must have grown with
    // the event text beside it.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(users[i]->Rect.height(), events[i]->Rect.height()) << i;
}
