// A write that depends on a row deleted since its form read it (on this workstation or another):
// a class of a level, a new student of a class, the first marks of an assignment. Each is refused
// in French, naming what is gone, as a warning; nothing is written.

#include "MarksFixture.h"

#include "DonneesClasses.h"
#include "DonneesNouvelEleve.h"
#include "EcritureEnTransaction.h"
#include "UniteFonctionReport_notes.h"

#include <functional>

namespace {

QString Refus(const std::function<void()>& appel)
{
    DialogTest::Reset();
    try {
        appel();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return DialogTest::Texts().join(QLatin1Char('\n'));
}

class DeletedMeanwhile : public MarksTest {};

} // namespace

TEST_F(DeletedMeanwhile, AWriteUnderARowDeletedMeanwhileIsRefusedAndWritesNothing)
{
    AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
    AddStudent(QStringLiteral("A"), QStringLiteral("6A"));
    const int devoir = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("1"),
                                {{QStringLiteral("Devoir 1"), 50}, {QStringLiteral("Devoir 2"), 50}})
                           .value(1)
                           .toInt();
    // The rows the forms read, gone since.
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('N9', 'Neuvième', 9)"));
    Exec(QStringLiteral("DELETE FROM niveau WHERE code = 'N9'"));
    Exec(QStringLiteral("DELETE FROM proportion_devoirs WHERE id = %1").arg(devoir));
    const struct {
        const char* nom;
        std::function<void()> ecrire;
        QString refus, reste;  // reste: counts what must stay at 0
    } cas[] = {
        {"a class of a level deleted",
         [] {
             TSaisieClasse s;
             s.Code = QStringLiteral("C9");
             s.Libelle = QStringLiteral("Classe neuf");
             s.CodeNiveau = QStringLiteral("N9");
             s.IdLangue = 1;
             AjouterClasse(s);
         },
         QStringLiteral("Le niveau « N9 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. La classe n'est pas enregistrée."),
         QStringLiteral("SELECT COUNT(*) FROM classe WHERE code = 'C9'")},
        {"a new student of a class deleted",
         [this] {
             TNouvelEleve e;
             e.Matricule = QStringLiteral("K5");
             e.Nom = QStringLiteral("Neuf");
             e.Prenom = QStringLiteral("Paul");
             e.Sexe = QStringLiteral("M");
             e.Classe = QStringLiteral("C8");
             EcrireNouvelEleve(e, QStringLiteral("admin"), Year);
         },
         QStringLiteral("La classe « C8 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. L'élève n'est pas enregistré."),
         QStringLiteral("SELECT (SELECT COUNT(*) FROM eleve WHERE mat = 'K5') + (SELECT COUNT(*) FROM personne WHERE mat = 'K5')")},
        {"the first marks of an assignment removed",
         [devoir] {
             TSaisieNotesDevoir s{devoir, 50, QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("MATH"), true, {}};
             s.Notes = {{QStringLiteral("A"), QStringLiteral("NomA PrenomA"), 12, 0, 0}};
             ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
         },
         QStringLiteral("Cette évaluation n'existe plus : elle a été retirée, sur ce poste ou sur un autre. Aucune note n'a été enregistrée."),
         QStringLiteral("SELECT COUNT(*) FROM note")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Refus(c.ecrire), c.refus);
        for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Scalar(c.reste).toInt(), 0);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
