#pragma once
// A class for the marks entry: 6B with students A, B, C (attending, in good standing; C a girl),
// N (not in good standing) and X (excluded). MATH (teacher PMATH) has one assignment of 100 in
// sequence 1, FRAN (teacher PFRAN) two of 40 and 60, ANG three of 20, 30 and 50. Class 6C has FRAN
// only. Every attending student of 6B has his sequence-mark rows for sequence 1.

#include "MarksFixture.h"

#include "ChoixDevoirAnnulation.h"
#include "DonneesTransfert.h"
#include "EleveSequenceU.h"
#include "GrilleAuClavier.h"
#include "SaisieNotes.h"
#include "SelectSCM.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "UniteFonctionReport_notes.h"
#include "consultnotesU.h"
#include "saisienotepartU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include <functional>
#include <memory>

class MarksEntryTest : public MarksTest {
protected:
    // Another workstation: a data module of its own on the same databases, whose statements wait
    // at most AttenteVerrou seconds for a lock (0: as long as the server's setting says).
    class TAutrePoste {
    public:
        explicit TAutrePoste(int AttenteVerrou)
        {
            module_.TQSQLConnection->Params = TQDataModule->TQSQLConnection->Params;
            module_.TQTarquelinSQLConnection->Params = TQDataModule->TQTarquelinSQLConnection->Params;
            if (AttenteVerrou > 0)
                module_.TQSQLConnection->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(AttenteVerrou));
        }
        // Runs the work as this workstation: its error, empty when it went through.
        QString Faire(const std::function<void()>& travail)
        {
            TTQDataModule* poste = TQDataModule;
            TQDataModule = &module_;
            QString erreur;
            try {
                travail();
            } catch (const std::exception& e) {
                erreur = ExceptionMessage(e);
            }
            TQDataModule = poste;
            return erreur;
        }

    private:
        TTQDataModule module_;
    };

    void SetUp() override
    {
        MarksTest::SetUp();
        AddClass("6B", "NULL");
        AddClass("6C", "NULL");
        AddSubject("6B", "MATH", 4);
        AddSubject("6B", "FRAN", 3);
        AddSubject("6B", "ANG", 2);
        AddSubject("6C", "FRAN", 3);
        AddStudent("A", "6B");
        AddStudent("B", "6B");
        AddStudent("C", "6B", "0", "1", "F");
        AddStudent("N", "6B", "0", "0");
        AddStudent("X", "6B", "1");
        math = AddSetup("6B", "MATH", "1", {{"Devoir 1", 100}}).first();
        fran = AddSetup("6B", "FRAN", "1", {{"Devoir 1", 40}, {"Devoir 2", 60}});
        ang = AddSetup("6B", "ANG", "1", {{"Devoir 1", 20}, {"Devoir 2", 30}, {"Devoir 3", 50}});
        for (const char* e : {"A", "B", "C", "N"})
            for (const char* m : {"MATH", "FRAN", "ANG"})
                Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES('%1', '%2', '1', 0, '1', '0')")
                         .arg(QString::fromLatin1(e), QString::fromLatin1(m)));
    }

    // The picker as the menu prepares it, on a class, a subject and an assignment (index in list).
    void Choisir(TFormSelectSCM& picker, const QString& classe, const QString& matiere, int devoir = 0, bool enRegle = false)
    {
        picker.Preparer();
        int i = -1;
        for (int k = 0; k < picker.ComboBoxClasse->count(); ++k)
            if (auto* c = ItemObjectAs<TCClasse>(picker.ComboBoxClasse, k); c && c->GetCode() == classe) i = k;
        ASSERT_GE(i, 0) << classe.toStdString();
        picker.ComboBoxClasse->setCurrentIndex(i);
        int m = -1;
        for (int k = 0; k < picker.Matieres().size(); ++k)
            if (picker.Matieres()[k].first == matiere) m = k;
        ASSERT_GE(m, 0) << matiere.toStdString();
        picker.DBGrid3->setCurrentCell(m, 0);
        picker.ComboBoxDevoir->setCurrentIndex(devoir);
        picker.CheckBoxEleveEnRegle->setChecked(enRegle);
    }

    // The consultation as the menu prepares it, on a class, a subject and an assignment (index in list).
    void Ouvrir(TConsultNotes& f, const QString& matiere, int devoir = 0, const QString& classe = QStringLiteral("6B"))
    {
        f.Preparer(true);
        Choisir(f, matiere, devoir, classe);
    }
    static int IndexClasse(QComboBox* liste, const QString& classe)
    {
        for (int k = 0; k < liste->count(); ++k)
            if (auto* c = ItemObjectAs<TCClasse>(liste, k); c && c->GetCode() == classe) return k;
        return -1;
    }
    // The index of a class or a subject, by its code, in a list of classes or subjects (-1: none).
    static int Index(QComboBox* liste, const QString& code)
    {
        for (int k = 0; k < liste->count(); ++k) {
            if (auto* c = ItemObjectAs<TCClasse>(liste, k); c && c->GetCode() == code) return k;
            if (auto* m = ItemObjectAs<TCMatiere>(liste, k); m && m->GetCode() == code) return k;
        }
        return -1;
    }
    // The choice of an assignment to cancel or delete: a class, a sequence, a subject, an assignment (index in list).
    static void Choisir(TFormChoixDevoirAnnulation& f, const QString& classe, const QString& sequence, const QString& matiere,
                        int devoir = 0)
    {
        f.ComboBoxClasse->setCurrentIndex(Index(f.ComboBoxClasse, classe));
        f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText(sequence));
        f.ComboBoxMatiere->setCurrentIndex(Index(f.ComboBoxMatiere, matiere));
        f.ComboBoxDevoir->setCurrentIndex(devoir);
    }
    // One student's picker on 6B, and the grid of A for "Devoir 1" of sequence 1.
    static std::unique_ptr<TSaisieNotePart> GrilleDeA(TEleveSequence& p)
    {
        p.Preparer();
        for (int k = 0; k < p.ComboBoxClasse->count(); ++k)
            if (auto* c = ItemObjectAs<TCClasse>(p.ComboBoxClasse, k); c && c->GetCode() == "6B") p.ComboBoxClasse->setCurrentIndex(k);
        int ligne = -1;
        for (int k = 0; k < p.Eleves().size(); ++k)
            if (p.Eleves()[k].Matricule == "A") ligne = k;
        return std::unique_ptr<TSaisieNotePart>(p.CreerSaisie(ligne));
    }
    // The consultation on a subject of 6B, "Modifier": the entry form it opens on the stored marks,
    // shown and active, given to Faire, then closed; a failure when none opened.
    void ModifierDansLaConsultation(const QString& matiere, const std::function<void(TFormSaisieNotes*)>& Faire)
    {
        TConsultNotes c;
        Ouvrir(c, matiere);
        bool ouverte = false;
        DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
            auto* f = qobject_cast<TFormSaisieNotes*>(d);
            ouverte = true;
            MontrerActive(f);
            Faire(f);
            f->hide();
            return int(mrClose);
        });
        c.BitBtnModifierClick();
        EXPECT_TRUE(ouverte);
    }
    void Choisir(TConsultNotes& f, const QString& matiere, int devoir = 0, const QString& classe = QStringLiteral("6B"))
    {
        const int i = IndexClasse(f.ComboBoxClasse, classe);
        ASSERT_GE(i, 0);
        f.ComboBoxClasse->setCurrentIndex(i);
        int m = -1;
        for (int k = 0; k < f.ComboBoxMatiere->count(); ++k)
            if (auto* c = ItemObjectAs<TCMatiere>(f.ComboBoxMatiere, k); c && c->GetCode() == matiere) m = k;
        ASSERT_GE(m, 0) << matiere.toStdString();
        f.ComboBoxMatiere->setCurrentIndex(m);
        f.ComboBoxDevoir->setCurrentIndex(devoir);
    }

    // Types marks into the grid by matricule.
    static void Saisir(TFormSaisieNotes* f, const std::map<QString, QString>& notes)
    {
        for (int r = 0; r < f->SG1->rowCount(); ++r) {
            const auto it = notes.find(f->SG1->item(r, 0)->text());
            if (it != notes.end()) f->SG1->item(r, 2)->setText(it->second);
        }
    }
    static QStringList Colonne(TFormSaisieNotes* f, int col)
    {
        QStringList l;
        for (int r = 0; r < f->SG1->rowCount(); ++r) l << f->SG1->item(r, col)->text();
        return l;
    }

    // "eleve note proportion" of the marks of an assignment, by student.
    QStringList Notes(const QString& devoir)
    {
        QStringList l;
        for (const auto& r : Rows(QStringLiteral("SELECT eleve, note, proportion FROM note WHERE id_proportion = %1 ORDER BY eleve").arg(devoir)))
            l << QStringLiteral("%1 %2 %3").arg(r[0].toString()).arg(r[1].toDouble()).arg(r[2].toDouble());
        return l;
    }

    // Another workstation, on a connection of its own, moves the students to another class, their
    // marks with them (to its assignments of the same subject, sequence and title).
    void TransfererSurUnAutrePoste(const QStringList& matricules, const QString& depart, const QString& arrivee)
    {
        QList<TEleveTransfert> eleves;
        for (const QString& m : matricules) eleves.append({m, QStringLiteral("Nom") + m, QStringLiteral("Prenom") + m});
        TResultatTransfert r;
        ASSERT_EQ(TAutrePoste(0).Faire([&] { r = TransfererEleves(eleves, depart, arrivee, QStringLiteral("admin")); }), QString());
        ASSERT_EQ(r.Acceptes.size(), matricules.size());
        for (const QString& m : matricules)
            ASSERT_EQ(Scalar(QStringLiteral("SELECT idclasse FROM eleve WHERE mat = '%1'").arg(m)).toString(), arrivee);
    }

    // B and C each dispensed from one of the three assignments of ANG (B: 9 at 50 and 12 at 30; C: 7
    // at 20 and 8 at 30).
    void DispenserBEtCEnAng()
    {
        Mark("B", ang[0], 9, 50);
        Mark("B", ang[1], -1);
        Mark("B", ang[2], 12, 30);
        Mark("C", ang[0], 7, 20);
        Mark("C", ang[1], 8, 30);
        Mark("C", ang[2], -1);
    }
    // The question of B's and C's weights of ANG, as the entry of marks asks it.
    static TPartageProportions PartageDeBEtC()
    {
        return PrevoirPartage("6B", "ANG", "1", {{"B", "Nom B"}, {"C", "Nom C"}}, NotesApres({"B", "C"}, "ANG", "1", {}));
    }

    QString math;
    QStringList fran, ang;
};
