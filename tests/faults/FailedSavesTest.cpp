// Entry dialogs whose save the server refuses (a trigger on the table the save writes stands for a
// lock wait that times out, a row another workstation changed, a constraint): each keeps what was
// typed and stays open for a new try, writes nothing (no journal row either) and shows only the
// error, never a word of success.

#include "DbTest.h"
#include "DlgLangue.h"
#include "UnitDlgAppreciation.h"
#include "UnitDlgCote.h"
#include "UnitEditExamen.h"
#include "UnitEditSerie.h"
#include "UnitExamen.h"
#include "UnitFormAppreciation.h"
#include "UnitFormCote.h"
#include "UnitFormLangue.h"
#include "UnitSerie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

// The triggers raise this text as their MESSAGE_TEXT and the test then looks for it in the
// dialog's message, which ties that message to this very refusal. It is pasted between single
// quotes in the SQL, so it must not contain one.
const QString kRefus = QStringLiteral("écriture refusée par le serveur");

// Makes the row of a list whose first column reads `texte` the current one.
void Choisir(QTableWidget* grille, const QString& texte)
{
    // Cells without an item are passed over, and the first match wins when several rows read the
    // same.
    for (int r = 0; r < grille->rowCount(); ++r)
        if (grille->item(r, 0) && grille->item(r, 0)->text() == texte) {
            grille->setCurrentCell(r, 0);
            return;
        }
    // Not fatal: the current cell stays where it was and the caller goes on to its click, so the
    // failures that follow in the same case may only be a consequence of this one.
    ADD_FAILURE() << "no row " << texte.toStdString();
}

// Texts of the list in display order, so a comparison with Attendus also checks the order of the
// entries.
QStringList Elements(const QListWidget* liste)
{
    QStringList out;
    for (int i = 0; i < liste->count(); ++i) out << liste->item(i)->text();
    return out;
}

// One entry dialog, in one of its modes, opened from its list as the menu opens it.
struct TCasSaisie {
    // Goes into the trace of the case, which is how a failure in the shared Verifier can be told
    // apart from the same failure in another case.
    const char* Nom;
    QStringList Preparation;  // the rows the case starts from
    QString Table;            // the table the save writes: the server refuses every insert and update there
    QStringList Tables;       // the tables whose rows must stay as they were
    QString Classe;           // the class name of the dialog
    std::function<void()> Ouvrir;  // opens the list and, from it, the dialog
    // Saisir, Enregistrer and Champs run in this order on the same open dialog. Each gets a plain
    // QDialog* and casts it to the type that Classe names.
    std::function<void(QDialog*)> Saisir;
    std::function<void(QDialog*)> Enregistrer;
    std::function<QStringList(QDialog*)> Champs;  // what the fields show
    QStringList Attendus;                         // what was typed
};

// Runs a TCasSaisie from start to end: prepare rows, block the table, snapshot, open and save
// through the dialog, compare, unblock. The cases differ only in their data and callbacks.
class FailedSaves : public DbTest {
protected:
    // Sorting on the first column gives the snapshots taken before and after the save the same
    // order, so they can be compared row by row.
    QList<QVariantList> Contenu(const QString& table) { return Rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)); }

    // The preparation has to run before the triggers exist, because it may insert into the very
    // table they block: "changed series" first adds series C, then blocks series.
    void Verifier(const TCasSaisie& c)
    {
        SCOPED_TRACE(c.Nom);
        DialogTest::Reset();
        for (const QString& s : c.Preparation) Exec(s);
        // A MySQL trigger handles a single event, hence two per table: for langue,
        // refus_langue_INSERT and refus_langue_UPDATE. SIGNAL in a BEFORE trigger makes the
        // statement fail before its row is written. Deletes are not blocked.
        for (const char* evenement : {"INSERT", "UPDATE"})
            Exec(QStringLiteral("CREATE TRIGGER refus_%1_%2 BEFORE %2 ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                "SET MESSAGE_TEXT = '%3'")
                     .arg(c.Table, QLatin1String(evenement), kRefus));
        // Taken after the preparation, so the prepared rows belong to the state that must survive.
        // avant[i] goes with c.Tables[i].
        QList<QList<QVariantList>> avant;
        for (const QString& t : c.Tables) avant << Contenu(t);
        // Only the difference matters: the count may already include rows written before this
        // case.
        const int journal = Count(QStringLiteral("journal"));

        // The handler below fills these by reference while Ouvrir runs, and the checks read them
        // afterwards. A fatal gtest assertion returns without a value, so it could not stand
        // inside the handler, which returns int.
        bool vu = false, ouvert = false;
        QStringList messages, champs;
        // Registered before Ouvrir is called, since the dialog opens within that call.
        DialogTest::OnForm(c.Classe, [&](QDialog* d) {
            vu = true;
            // Shown explicitly because the check after the save relies on isVisible(), which would
            // be false for a dialog that had never been shown.
            d->show();
            c.Saisir(d);
            // Messages that came up before the save are left out: if 2 texts are already recorded
            // and the save adds 1, mid(2) keeps just that one.
            const qsizetype avantSave = DialogTest::Texts().size();
            c.Enregistrer(d);
            messages = DialogTest::Texts().mid(avantSave);
            // Both halves count. Accepting a QDialog hides it and sets its result to 1, while
            // rejecting it hides it but leaves the result at 0, which the result alone would not
            // reveal.
            ouvert = d->isVisible() && d->result() == 0;
            // Read after the save and inside the handler, while the dialog still exists. The lists
            // are locals of Ouvrir, so nothing of the form can be read once it returns.
            champs = c.Champs(d);
            d->hide();
            return int(mrCancel);
        });
        c.Ouvrir();

        // Stops here if the handler never ran, as the values checked below would then just be
        // their initial ones.
        ASSERT_TRUE(vu) << "the dialog did not open";
        EXPECT_TRUE(ouvert) << "the dialog closed after a save the server refused";
        EXPECT_EQ(champs, c.Attendus) << "what was typed is gone";
        // Exactly one message: none would mean a silent failure, two could be the error followed
        // by a word of success. Being fatal, it also protects messages[0] below.
        ASSERT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
        // Looks for the server's text within the message, so the dialog may put its own words
        // around it.
        EXPECT_TRUE(messages[0].contains(kRefus)) << messages[0].toStdString();
        for (int i = 0; i < c.Tables.size(); ++i) EXPECT_EQ(Contenu(c.Tables[i]), avant[i]) << c.Tables[i].toStdString();
        EXPECT_EQ(Count(QStringLiteral("journal")), journal);
        // The cases share one database, and the next one may prepare rows in the same table or
        // create triggers of the same names, as "changed series" does right after "new series".
        for (const char* evenement : {"INSERT", "UPDATE"})
            Exec(QStringLiteral("DROP TRIGGER refus_%1_%2").arg(c.Table, QLatin1String(evenement)));
    }
};

} // namespace

TEST_F(FailedSaves, EntryDialogsKeepWhatWasTypedWhenTheServerRefusesTheSave)
{
    // static_cast checks nothing at run time, so the Classe of a case must name the type its
    // callbacks cast to.
    auto langue = [](QDialog* d) { return static_cast<TFrmDlgLangue*>(d); };
    auto appreciation = [](QDialog* d) { return static_cast<TFormDlgAppreciation*>(d); };
    auto serie = [](QDialog* d) { return static_cast<TEditSerieEditSerie*>(d); };
    auto examen = [](QDialog* d) { return static_cast<TFormEditExamen*>(d); };
    auto cote = [](QDialog* d) { return static_cast<TFormDlgCote*>(d); };
    const QString francais = QStringLiteral("Français");

    // The order matters, since prepared rows stay for the later cases: series are numbered 1, then
    // 2 and 3, then 4 and 5 so as not to collide. "changed appreciation band" needs an existing
    // band and so comes before the case that empties that table.
    const TCasSaisie cas[] = {
        {"new language", {}, QStringLiteral("langue"), {QStringLiteral("langue")}, QStringLiteral("TFrmDlgLangue"),
         [] {
             TFormLangue liste;
             liste.Preparer();
             liste.BitBtnNouveauClick();
         },
         [&](QDialog* d) {
             langue(d)->EditCode->setText(QStringLiteral("DE"));
             langue(d)->EditLibelle->setText(QStringLiteral("Deutsch"));
         },
         [&](QDialog* d) { langue(d)->BitBtnEnregistrerClick(); },
         [&](QDialog* d) { return QStringList{langue(d)->EditCode->text(), langue(d)->EditLibelle->text()}; },
         {QStringLiteral("DE"), QStringLiteral("Deutsch")}},
        {"changed language", {}, QStringLiteral("langue"), {QStringLiteral("langue")}, QStringLiteral("TFrmDlgLangue"),
         [] {
             TFormLangue liste;
             liste.Preparer();
             // This case prepares no row, so EN must already be in the table. Only the label is
             // typed; the expected code EN shows that the dialog was filled from the chosen row
             // and kept it.
             Choisir(liste.DBGridLangue, QStringLiteral("EN"));
             liste.BitBtnModifierClick();
         },
         [&](QDialog* d) { langue(d)->EditLibelle->setText(QStringLiteral("Anglais")); },
         [&](QDialog* d) { langue(d)->BitBtnEnregistrerClick(); },
         [&](QDialog* d) { return QStringList{langue(d)->EditCode->text(), langue(d)->EditLibelle->text()}; },
         {QStringLiteral("EN"), QStringLiteral("Anglais")}},
        {"changed appreciation band", {}, QStringLiteral("appreciations"), {QStringLiteral("appreciations")},
         QStringLiteral("TFormDlgAppreciation"),
         [] {
             TFormParamAppreciation liste;
             liste.Preparer();
             Choisir(liste.DBGridAppreciation, QStringLiteral("AB"));
             liste.BitBtnModifierClick();
         },
         [&](QDialog* d) {
             appreciation(d)->EditCode->setText(QStringLiteral("ASB"));
             appreciation(d)->EditLibelle->setText(QStringLiteral("Plutôt bien"));
         },
         [&](QDialog* d) { appreciation(d)->BitBtnEnregistrerClick(); },
         [&](QDialog* d) { return QStringList{appreciation(d)->EditCode->text(), appreciation(d)->EditLibelle->text()}; },
         {QStringLiteral("ASB"), QStringLiteral("Plutôt bien")}},
        {"new appreciation band", {QStringLiteral("DELETE FROM appreciations")}, QStringLiteral("appreciations"),
         {QStringLiteral("appreciations")}, QStringLiteral("TFormDlgAppreciation"),
         [] {
             // The table was emptied by the preparation, so the snapshot is an empty list and the
             // table must still be empty after the refused save.
             TFormParamAppreciation liste;
             liste.Preparer();
             liste.BitBtnNouveauClick();
         },
         [&](QDialog* d) {
             auto* a = appreciation(d);
             // findText gives -1 when the language is not offered; the combo box would then have
             // no selection and the comparison with Attendus would fail.
             a->ComboBoxLangue->setCurrentIndex(a->ComboBoxLangue->findText(francais));
             a->JvValidateEditSup->setText(QStringLiteral("12"));
             a->EditCode->setText(QStringLiteral("PA"));
             a->EditLibelle->setText(QStringLiteral("Passable"));
         },
         [&](QDialog* d) { appreciation(d)->BitBtnEnregistrerClick(); },
         [&](QDialog* d) {
             auto* a = appreciation(d);
             return QStringList{a->ComboBoxLangue->currentText(), a->JvValidateEditSup->text(), a->EditCode->text(),
                                a->EditLibelle->text()};
         },
         {francais, QStringLiteral("12"), QStringLiteral("PA"), QStringLiteral("Passable")}},
        {"new series", {}, QStringLiteral("series"), {QStringLiteral("series")}, QStringLiteral("TEditSerieEditSerie"),
         [] {
             TFormSerie liste;
             liste.Rafraichgrid();
             liste.BitBtn1Click();
         },
         [&](QDialog* d) { serie(d)->Edit1->setText(QStringLiteral("D")); },
         [&](QDialog* d) { serie(d)->BitBtn1Click(); },
         [&](QDialog* d) { return QStringList{serie(d)->Edit1->text()}; },
         {QStringLiteral("D")}},
        {"changed series", {QStringLiteral("INSERT INTO series(num, nom) VALUES (1, 'C')")}, QStringLiteral("series"),
         {QStringLiteral("series")}, QStringLiteral("TEditSerieEditSerie"),
         [] {
             TFormSerie liste;
             liste.Rafraichgrid();
             // The row comes from this case's preparation. The name typed next differs from it, so
             // a field reloaded from the database would read C instead of E.
             Choisir(liste.DBGrid1, QStringLiteral("C"));
             liste.BitBtn2Click();
         },
         [&](QDialog* d) { serie(d)->Edit1->setText(QStringLiteral("E")); },
         [&](QDialog* d) { serie(d)->BitBtn1Click(); },
         [&](QDialog* d) { return QStringList{serie(d)->Edit1->text()}; },
         {QStringLiteral("E")}},
        {"new exam", {QStringLiteral("INSERT INTO series(num, nom) VALUES (2, 'A4'), (3, 'F')")}, QStringLiteral("examens"),
         {QStringLiteral("examens"), QStringLiteral("examens_series")}, QStringLiteral("TFormEditExamen"),
         [] {
             TFormExamen liste;
             liste.Preparer();
             liste.BitBtn1Click();
         },
         [&](QDialog* d) {
             // Only examens has the triggers, but examens_series is compared too: a link row left
             // behind by the refused save would show there. A4 and F are the series prepared for
             // this case.
             examen(d)->Edit1->setText(QStringLiteral("PROBATOIRE"));
             examen(d)->AjouterSerie(QStringLiteral("A4"));
             examen(d)->AjouterSerie(QStringLiteral("F"));
         },
         [&](QDialog* d) { examen(d)->BitBtn1Click(); },
         [&](QDialog* d) { return QStringList{examen(d)->Edit1->text()} + Elements(examen(d)->ListBox1); },
         {QStringLiteral("PROBATOIRE"), QStringLiteral("A4"), QStringLiteral("F")}},
        {"changed exam",
         {QStringLiteral("INSERT INTO series(num, nom) VALUES (4, 'G'), (5, 'H')"),
          QStringLiteral("INSERT INTO examens(num, nom) VALUES (1, 'BAC')"),
          QStringLiteral("INSERT INTO examens_series(num_examen, num_serie) VALUES (1, 4)")},
         QStringLiteral("examens"), {QStringLiteral("examens"), QStringLiteral("examens_series")}, QStringLiteral("TFormEditExamen"),
         [] {
             TFormExamen liste;
             liste.Preparer();
             Choisir(liste.DBGrid1, QStringLiteral("BAC"));
             liste.BitBtn2Click();
         },
         [&](QDialog* d) {
             // BAC is linked to series 4, which is G, so the list starts with G; adding H gives
             // the expected BACCALAUREAT, G, H. The stored link must remain the single pair (1,
             // 4).
             examen(d)->Edit1->setText(QStringLiteral("BACCALAUREAT"));
             examen(d)->AjouterSerie(QStringLiteral("H"));
         },
         [&](QDialog* d) { examen(d)->BitBtn1Click(); },
         [&](QDialog* d) { return QStringList{examen(d)->Edit1->text()} + Elements(examen(d)->ListBox1); },
         {QStringLiteral("BACCALAUREAT"), QStringLiteral("G"), QStringLiteral("H")}},
        {"new grade letter", {}, QStringLiteral("cotes"), {QStringLiteral("cotes")}, QStringLiteral("TFormDlgCote"),
         [] {
             TFormParamCote liste;
             liste.Preparer();
             liste.BitBtnNouveauClick();
         },
         [&](QDialog* d) {
             cote(d)->ComboBoxLangue->setCurrentIndex(cote(d)->ComboBoxLangue->findText(francais));
             cote(d)->JvValidateEditSup->setText(QStringLiteral("10"));
             // The letter D is refused here and so never reaches the table; the next case inserts
             // its own D to have a row to change.
             cote(d)->EditCote->setText(QStringLiteral("D"));
         },
         [&](QDialog* d) { cote(d)->BitBtnEnregistrerClick(); },
         [&](QDialog* d) {
             return QStringList{cote(d)->ComboBoxLangue->currentText(), cote(d)->JvValidateEditSup->text(), cote(d)->EditCote->text()};
         },
         {francais, QStringLiteral("10"), QStringLiteral("D")}},
        {"changed grade letter",
         {QStringLiteral("INSERT INTO cotes(cote, id_langue, inf, sup, inc_sup) "
                         "SELECT 'D', id, 0, 10, '0' FROM langue WHERE code = 'FR'")},
         QStringLiteral("cotes"), {QStringLiteral("cotes")}, QStringLiteral("TFormDlgCote"),
         [] {
             TFormParamCote liste;
             liste.Preparer();
             // Finds the D inserted for the language whose code is FR, with limits 0 and 10. Only
             // the letter is changed and compared.
             Choisir(liste.DBGridCote, QStringLiteral("D"));
             liste.BitBtnModifierClick();
         },
         [&](QDialog* d) { cote(d)->EditCote->setText(QStringLiteral("E")); },
         [&](QDialog* d) { cote(d)->BitBtnEnregistrerClick(); },
         [&](QDialog* d) { return QStringList{cote(d)->EditCote->text()}; },
         {QStringLiteral("E")}},
    };
    // A fatal assertion leaves Verifier alone, not this loop, so the remaining cases still run.
    for (const TCasSaisie& c : cas) Verifier(c);
}
