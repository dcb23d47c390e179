// The weights a save leaves to share by hand are asked before its transaction: while the question
// is open nothing is locked, so another workstation saves marks of the same assignment and moves a
// student of the grid to another class at once; a change made elsewhere between the answer and the
// save is found under the save's locks, nothing is stored and the user is told what changed.
//
// The other workstation is a data module of its own whose statements wait at most 2 s for a lock:
// a save that held its locks while asking makes its work fail, instead of waiting 50 s.

#include "MarksEntryFixture.h"

#include "CorrigeProportionU.h"
#include "DonneesAnnulation.h"
#include "DonneesEvaluations.h"
#include "EcritureEnTransaction.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <functional>

class WeightQuestion : public MarksEntryTest {
protected:
    // A save of one ANG mark of 6B as the marks entry makes it (a first mark, or the change of the
    // stored one), with the recomputation of the subject's sequence marks.
    void SaisirUneNote(const QString& devoir, double poids, const QString& eleve, double valeur)
    {
        const QString ou = QStringLiteral("FROM note WHERE eleve = '%1' AND id_proportion = %2").arg(eleve, devoir);
        const QVariant id = Scalar(QStringLiteral("SELECT id ") + ou);
        TSaisieNotesDevoir s{devoir.toInt(), poids, "1", "6B", "ANG", id.isNull(), {}};
        TNoteGrille n;
        n.Matricule = eleve;
        n.Valeur = valeur;
        n.IdNote = id.toInt();
        n.Ancienne = id.isNull() ? 0 : Scalar(QStringLiteral("SELECT IF(proportion = 0, -1, note) ") + ou).toDouble();
        s.Notes << n;
        ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
    }

    // Answers the correction grid: each student's counted weights share 100 (Poids, or 100
    // alone), saved; Demandes gets the students asked about. Ensuite runs once the answer is given,
    // before the grid closes.
    void Repondre(QStringList* Demandes, std::function<void()> Ensuite = {}, const QStringList& Poids = {"40", "60"})
    {
        DialogTest::OnForm("TCorrigeProportionForm", [=](QDialog* d) {
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction()) << "the question is asked inside the save's transaction";
            auto* c = qobject_cast<TCorrigeProportionForm*>(d);
            for (int r = 0; r < c->StringGridDonnee->rowCount(); ++r) {
                QList<int> colonnes;
                for (int k = 2; k <= 4; ++k)
                    if (c->EstCelluleModifiable(r, k)) colonnes << k;
                for (int i = 0; i < colonnes.size(); ++i)
                    c->StringGridDonnee->item(r, colonnes[i])->setText(colonnes.size() == 1 ? "100" : Poids.value(i));
                if (Demandes) *Demandes << c->StringGridDonnee->item(r, 0)->text();
            }
            c->ButtonEnregistrerClick();
            if (Ensuite) Ensuite();
            return int(mrClose);
        });
    }

    // The entry grid of the third ANG assignment, its marks typed.
    std::unique_ptr<TFormSaisieNotes> Grille(TFormSelectSCM& picker, const std::map<QString, QString>& notes)
    {
        Choisir(picker, "6B", "ANG", 2);
        std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
        if (f) Saisir(f.get(), notes);
        return f;
    }
};

TEST_F(WeightQuestion, WhileTheWeightsAreAskedAnotherWorkstationSavesTheAssignmentAndMovesAStudentWithoutWaiting)
{
    // A has the third mark already (not in the grid); B, dispensed from the first, needs a share.
    Mark("A", ang[0], 10); Mark("A", ang[1], 11); Mark("A", ang[2], 14);
    Mark("B", ang[0], -1); Mark("B", ang[1], 12);
    Mark("C", ang[0], 10); Mark("C", ang[1], 11);
    TFormSelectSCM picker;
    auto f = Grille(picker, {{"B", "15"}, {"C", "16"}, {"N", "17"}});
    ASSERT_TRUE(f);
    ASSERT_EQ(Colonne(f.get(), 0), (QStringList{"B", "C", "N"}));

    TAutrePoste autre(2);
    QString sauvegarde = "pas faite", transfert = "pas fait";
    QStringList demandes;
    Repondre(&demandes, [&] {
        sauvegarde = autre.Faire([&] { SaisirUneNote(ang[2], 50, "A", 15); });
        transfert = autre.Faire([&] {
            const TResultatTransfert r = TransfererEleves({{"N", "NomN", "PrenomN"}}, "6B", "6C", "admin");
            if (r.Acceptes.size() != 1) throw Exception("transfert refusé");
        });
    });
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(demandes, QStringList{"B"});
    EXPECT_EQ(sauvegarde, QString());
    EXPECT_EQ(transfert, QString());
    EXPECT_EQ(Notes(ang[2]), QStringList{"A 15 50"});
    EXPECT_EQ(Scalar("SELECT idclasse FROM eleve WHERE mat = 'N'").toString(), "6C");
    // The save then finds N gone: nothing of it stored, N named; the grid goes on without him.
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith("Les élèves suivants ne sont plus dans la classe 6B")) << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(DialogTest::Texts()[0].contains(" --> N - NomN PrenomN")) << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(Count("journal", "libelle LIKE 'Ajout des notes%'"), 0);
    EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"B", "C"}));

    // Saved again: B's marks are as they were when he was asked about, so his weights are not asked
    // again; they are stored as given.
    DialogTest::Reset();
    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(DialogTest::FormsShown(), QStringList());
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 15 50", "B 15 60", "C 16 50"}));
    EXPECT_EQ(Notes(ang[1]), (QStringList{"A 11 30", "B 12 40", "C 11 30"}));
    EXPECT_EQ(f->Appel, 2);
}

// A student of the grid deleted on another workstation while the weights are asked: the save is
// refused naming him and the grid goes on without him. The weights the user typed are kept: saved
// again, the students whose marks are still those he was asked about are not asked again and get
// the weights as typed; one whose marks changed meanwhile is asked again.
TEST_F(WeightQuestion, TheWeightsTypedBeforeTheRefusalOfADeletedStudentAreKeptForTheNextSave)
{
    const struct {
        const char* nom;
        std::function<void()> ensuite;  // another workstation's, between the refusal and the next save
        QStringList demandes;           // asked about on the next save
        QStringList notes2, notes3;     // then stored for the second and third assignments
    } cas[] = {
        {"nothing changed since", [] {}, {}, {"B 12 35", "C 11 30", "D 13 35"}, {"A 0 50", "B 15 65", "C 16 50", "D 18 65", "N 0 50"}},
        {"D's marks changed since", [this] { SaisirUneNote(ang[1], 30, "D", 14); }, {"D"},
         {"B 12 35", "C 11 30", "D 14 40"}, {"A 0 50", "B 15 65", "C 16 50", "D 18 60", "N 0 50"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM note");
        Exec("DELETE FROM journal");
        AddStudent("D", "6B");
        AddStudent("M", "6B");
        // B and D, dispensed from the first assignment, need a share; M is deleted meanwhile. A and N,
        // of the class too, are left at the 0 the grid opens on.
        Mark("B", ang[0], -1); Mark("B", ang[1], 12);
        Mark("C", ang[0], 10); Mark("C", ang[1], 11);
        Mark("D", ang[0], -1); Mark("D", ang[1], 13);
        DialogTest::Reset();
        TFormSelectSCM picker;
        auto f = Grille(picker, {{"B", "15"}, {"C", "16"}, {"D", "18"}, {"M", "17"}});
        ASSERT_TRUE(f);

        QStringList demandes;
        Repondre(&demandes, [this] { Exec("DELETE FROM eleve WHERE mat = 'M'; DELETE FROM personne WHERE mat = 'M'"); }, {"35", "65"});
        EXPECT_FALSE(f->BitBtnEnregistrerClick());
        EXPECT_EQ(demandes, (QStringList{"B", "D"}));
        ASSERT_EQ(DialogTest::Texts().size(), 1);
        EXPECT_TRUE(DialogTest::Texts()[0].startsWith("Les élèves suivants ont été supprimés sur un autre poste")) << DialogTest::Texts()[0].toStdString();
        EXPECT_TRUE(Notes(ang[2]).isEmpty());
        EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"A", "B", "C", "D", "N"}));

        c.ensuite();
        DialogTest::Reset();
        demandes.clear();
        Repondre(&demandes);
        EXPECT_TRUE(f->BitBtnEnregistrerClick());
        EXPECT_EQ(demandes, c.demandes);
        EXPECT_EQ(DialogTest::FormsShown(), c.demandes.isEmpty() ? QStringList() : QStringList{"TCorrigeProportionForm"});
        EXPECT_EQ(Notes(ang[1]), c.notes2);
        EXPECT_EQ(Notes(ang[2]), c.notes3);
        // The end box tells the weights stored, those kept with the others.
        ASSERT_FALSE(DialogTest::Texts().isEmpty());
        EXPECT_TRUE(DialogTest::Texts().last().contains("B - NomB PrenomB")) << DialogTest::Texts().last().toStdString();
        EXPECT_TRUE(DialogTest::Texts().last().contains("D - NomD PrenomD")) << DialogTest::Texts().last().toStdString();
        EXPECT_EQ(f->Appel, 2);
        Exec("DELETE FROM eleve WHERE mat IN ('D', 'M'); DELETE FROM personne WHERE mat IN ('D', 'M')");
    }
}

TEST_F(WeightQuestion, AChangeMadeElsewhereBetweenTheAnswerAndTheSaveIsFoundUnderTheLocksAndNothingIsStored)
{
    const struct {
        const char* nom;
        std::function<void()> changement;  // the other workstation's, once the answer is given
        QString debut;                      // how the message begins: the subject by its name
        QString dit;                        // what the message names
        QStringList demandesEnsuite;        // who is asked about on the next save
    } cas[] = {
        // B, asked about, is dispensed from his second assignment too: his weights need no share.
        {"a mark of a student asked about", [this] { SaisirUneNote(ang[1], 30, "B", -1); },
         "Les notes des élèves suivants en Libellé ANG (séquence 1) ont changé sur un autre poste", " --> B - NomB PrenomB", {}},
        // C, not asked about, is dispensed from his first assignment: he needs a share now.
        {"a student not asked about", [this] { SaisirUneNote(ang[0], 20, "C", -1); },
         "Les notes des élèves suivants en Libellé ANG (séquence 1) ont changé sur un autre poste", " --> C - NomC PrenomC", {"B", "C"}},
        // The weights of the assignments the question showed (lowered: they may not pass 100).
        {"the assignments' weights",
         [this] { ExecuterEnTransaction([&] { ModifierEvaluation(ang[0].toInt(), "Devoir 1", 15); }); },
         "Les devoirs de la matière Libellé ANG en séquence 1 (leur nombre ou leurs proportions) ont été modifiés",
         "Les devoirs de la matière Libellé ANG en séquence 1", {"B"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM note");
        Exec("DELETE FROM journal");
        Exec(QStringLiteral("UPDATE proportion_devoirs SET proportion = 20 WHERE id = %1").arg(ang[0]));
        Mark("A", ang[0], 10); Mark("A", ang[1], 11);
        Mark("B", ang[0], -1); Mark("B", ang[1], 12);
        Mark("C", ang[0], 10); Mark("C", ang[1], 11);
        Mark("N", ang[0], 9); Mark("N", ang[1], 8);
        DialogTest::Reset();
        TFormSelectSCM picker;
        auto f = Grille(picker, {{"A", "14"}, {"B", "15"}, {"C", "16"}, {"N", "17"}});
        ASSERT_TRUE(f);

        TAutrePoste autre(2);
        QString changement = "pas fait";
        QStringList demandes;
        Repondre(&demandes, [&] { changement = autre.Faire(c.changement); });
        EXPECT_FALSE(f->BitBtnEnregistrerClick());
        EXPECT_EQ(demandes, QStringList{"B"});
        EXPECT_EQ(changement, QString());
        ASSERT_EQ(DialogTest::Texts().size(), 1);
        const QString message = DialogTest::Texts()[0];
        EXPECT_TRUE(message.startsWith(c.debut)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.dit)) << message.toStdString();
        EXPECT_TRUE(message.contains("Rien n'a été enregistré")) << message.toStdString();
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
        EXPECT_TRUE(Notes(ang[2]).isEmpty());
        EXPECT_EQ(Count("journal", "libelle LIKE 'Ajout des notes%'"), 0);
        EXPECT_EQ(f->Appel, 1);
        EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"14", "15", "16", "17"}));

        // Saved again, the question is asked on the marks as they are now.
        DialogTest::Reset();
        demandes.clear();
        Repondre(&demandes);
        EXPECT_TRUE(f->BitBtnEnregistrerClick());
        EXPECT_EQ(demandes, c.demandesEnsuite);
        EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1").arg(ang[2])), 4);
        EXPECT_EQ(f->Appel, 2);
    }
}

// The adjustment of the two assignments left by a deletion is asked before it: the other
// workstation saves a mark of the subject meanwhile; weights changed there between the answer and
// the deletion stop it, nothing deleted.
TEST_F(WeightQuestion, TheAdjustmentOfADeletionIsAskedBeforeItAndCheckedUnderItsLocks)
{
    Exec("DELETE FROM notes_sequentielles WHERE matiere = 'ANG'");
    Mark("A", ang[0], 10); Mark("A", ang[1], 12); Mark("A", ang[2], 14);
    Mark("B", ang[1], 11);
    std::vector<std::unique_ptr<TCDevoir>> objets;
    TDevoirAnnule d{"6B", "ANG", "Libellé ANG", "1", nullptr, {}};
    for (int i = 0; i < 3; ++i) {
        objets.push_back(std::make_unique<TCDevoir>(ang[i].toInt(), QStringLiteral("Devoir %1").arg(i + 1), QList<double>{20, 30, 50}[i]));
        d.Devoirs << objets.back().get();
    }
    d.Devoir = d.Devoirs[0];

    TAutrePoste autre(2);
    QString sauvegarde = "pas faite", changement = "pas fait";
    QStringList montres;
    const auto ajustement = [&](bool changer) {
        return [&, changer](const TCDevoir* d1, const TCDevoir* d2, double& w1, double& w2) {
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction()) << "the question is asked inside the deletion's transaction";
            montres << QStringLiteral("%1=%2 %3=%4").arg(d1->GetIntitule()).arg(d1->GetProportion()).arg(d2->GetIntitule()).arg(d2->GetProportion());
            if (changer) {
                sauvegarde = autre.Faire([&] { SaisirUneNote(ang[2], 50, "B", 13); });
                // Then the weights change there, once the answer is given.
                changement = autre.Faire([&] { ExecuterEnTransaction([&] { ModifierEvaluation(ang[2].toInt(), "Devoir 3", 45); }); });
            }
            w1 = 40;
            w2 = 60;
            return true;
        };
    };
    try {
        SupprimerDevoir(d, ajustement(true));
        ADD_FAILURE() << "deleted over weights changed meanwhile";
    } catch (const TPartagePerime& e) {
        EXPECT_TRUE(e.Message.startsWith("Les devoirs de la matière Libellé ANG en séquence 1")) << e.Message.toStdString();
    }
    EXPECT_EQ(sauvegarde, QString());
    EXPECT_EQ(changement, QString());
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 14 50", "B 13 50"}));
    EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1").arg(ang[0])), 1);
    EXPECT_EQ(Notes(ang[0]), QStringList{"A 10 20"});
    EXPECT_EQ(Notes(ang[1]), (QStringList{"A 12 30", "B 11 30"}));

    // Asked again, on the weights as they are now, the deletion goes through with the answer.
    EXPECT_TRUE(SupprimerDevoir(d, ajustement(false)));
    EXPECT_EQ(montres, (QStringList{"Devoir 2=30 Devoir 3=50", "Devoir 2=30 Devoir 3=45"}));
    EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1").arg(ang[0])), 0);
    EXPECT_TRUE(Notes(ang[0]).isEmpty());
    EXPECT_EQ(Notes(ang[1]), (QStringList{"A 12 40", "B 11 40"}));
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 14 60", "B 13 60"}));
}
