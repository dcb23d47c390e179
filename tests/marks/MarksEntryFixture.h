#pragma once
// A class for the marks entry: 6B with students A, B, C (attending, in good standing; C a girl),
// N (not in good standing) and X (excluded). MATH (teacher PMATH) has one assignment of 100 in
// sequence 1, FRAN (teacher PFRAN) two of 40 and 60, ANG three of 20, 30 and 50. Class 6C has FRAN
// only. Every attending student of 6B has his sequence-mark rows for sequence 1.

#include "MarksFixture.h"

#include "DonneesTransfert.h"
#include "SaisieNotes.h"
#include "SelectSCM.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "consultnotesU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include <functional>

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

    QString math;
    QStringList fran, ang;
};
