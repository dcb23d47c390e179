// Students' writes that another workstation's change meets between what a form read and its save,
// or at the same moment: one national number per student, held by the writes themselves (and by
// the schema's key, given to a year made before it at such a write); an orientation to a series
// deleted meanwhile; a suspension of a student moved meanwhile. Each refusal names what changed
// and leaves nothing written (no row, no journal row).

#include "StudentFormsFixture.h"
#include "AutrePoste.h"
#include "DernierMessage.h"
#include "Poste.h"

#include "ConsultElvU.h"
#include "DonneesClasseurEleves.h"
#include "DonneesConsultationEleves.h"
#include "DonneesExamens.h"
#include "DonneesModificationEleve.h"
#include "DonneesNouvelEleve.h"
#include "DonneesSanctions.h"
#include "DonneesTransfert.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "UniteCParamMatricule.h"
#include "UniteOrientation.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

class StudentsMeanwhile : public StudentFormsTest {
protected:
    void SetUp() override
    {
        StudentFormsTest::SetUp();
        Session().Login = QStringLiteral("admin");
    }

    // Another workstation does its work (saying nothing) and ends before the test goes on.
    static void AutrePoste(const std::function<void()>& travail)
    {
        const qsizetype avant = DialogTest::Texts().size();
        TPoste poste(travail);
        EXPECT_EQ(poste.Attendre(), QString());
        EXPECT_EQ(DialogTest::Texts().mid(avant), QStringList());
    }

    // A new student of the class with the national number given, as the registration form saves him.
    static bool Inscrire(const QString& nom, const QString& classe, const QString& matNational)
    {
        TNouvelEleve e;
        e.Nom = nom;
        e.Prenom = QStringLiteral("Paul");
        e.Sexe = QStringLiteral("M");
        e.Classe = classe;
        e.MatNational = matNational;
        return EcrireNouvelEleve(e, QStringLiteral("admin"), Session().Annee);
    }

    bool CleMatriculeNationalPresente()
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE table_schema = DATABASE() AND "
                                     "table_name = 'eleve' AND index_name = 'uq_eleve_mat_nationnal'"))
                   .toInt() > 0;
    }
    // The year database as made before the schema held national numbers unique.
    void SansCle()
    {
        if (CleMatriculeNationalPresente())
            Exec(QStringLiteral("ALTER TABLE eleve DROP INDEX uq_eleve_mat_nationnal, DROP COLUMN cle_mat_nationnal"));
    }
    // The row of the browser that shows the student, -1 when none does.
    static int LigneDe(const TConsultElv& b, const QString& mat)
    {
        for (int r = 0; r < b.DBGrid1->rowCount(); ++r)
            if (b.DBGrid1->item(r, 0)->text() == mat) return r;
        return -1;
    }
    // Every class's head count is its number of attending students.
    void EffectifsJustes()
    {
        for (const QVariantList& r : Rows(QStringLiteral("SELECT C.code, C.effectif, (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = "
                                                         "C.code AND E.exclu = '0') FROM classe C ORDER BY C.code")))
            EXPECT_EQ(r.value(1).toInt(), r.value(2).toInt()) << r.value(0).toString().toStdString();
    }
    // The students holding a national number as the key compares it.
    QStringList Titulaires(const QString& forme)
    {
        QStringList out;
        for (const QVariantList& r :
             Rows(QStringLiteral("SELECT mat FROM eleve WHERE UPPER(REPLACE(mat_nationnal, ' ', '')) = '%1' ORDER BY mat").arg(forme)))
            out << r.value(0).toString();
        return out;
    }
};

} // namespace

// A national number checked free by the form, then given to another student by another workstation
// before the save: the registration and the modification are refused naming that student, in a
// year that holds the key and in one made before it (which gets the key at that write).
TEST_F(StudentsMeanwhile, OneNationalNumberIsOneStudentsWhicheverWriteGivesIt)
{
    const struct {
        const char* cas;
        std::function<bool()> verifier;  // the form's check
        std::function<bool()> ecrire;    // the save
        QString suite;                   // the end of its refusal
    } cas[] = {
        {"a registration", [] { return !MatriculeNationnalAlreadyUsed(QString(), QStringLiteral("N-777")); },
         [] { return Inscrire(QStringLiteral("NOUVEAU"), QStringLiteral("6A"), QStringLiteral("N-777")); },
         QStringLiteral("L'élève n'est pas enregistré.")},
        {"a change of a student's record", [] { return !MatriculeNationnalAlreadyUsed(QStringLiteral("E5"), QStringLiteral("N-777")); },
         [] {
             TModificationEleve m;
             m.Matricule = QStringLiteral("E5");
             m.Nom = QStringLiteral("Ze");
             m.Prenom = QStringLiteral("Paul");
             m.Classe = QStringLiteral("6B");
             m.Nationalite = QStringLiteral("CM");
             m.MatNational = QStringLiteral("N-777");
             return EnregistrerModificationEleve(m);
         },
         QStringLiteral("La fiche n'est pas enregistrée.")},
    };
    for (const bool cle : {true, false}) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.cas) + (cle ? ", the year holding the key" : ", a year made before the key"));
            DialogTest::Reset();
            ASSERT_TRUE(c.verifier());
            AutrePoste([] { ASSERT_TRUE(Inscrire(QStringLiteral("AUTRE"), QStringLiteral("6B"), QStringLiteral("n-7 77"))); });
            const QString autre = Titulaires(QStringLiteral("N-777")).value(0);
            if (!cle) SansCle();
            const int journal = Count(QStringLiteral("journal")), personnes = Count(QStringLiteral("personne"));
            EXPECT_FALSE(c.ecrire());
            EXPECT_EQ(DialogTest::Texts(),
                      QStringList{QStringLiteral("Le matricule national « N-777 » est déjà celui de l'élève %1 - AUTRE Paul (classe 6B), "
                                                 "enregistré sur ce poste ou sur un autre. ")
                                      .arg(autre)
                                  + c.suite});
            EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
            EXPECT_EQ(Titulaires(QStringLiteral("N-777")), QStringList{autre});
            EXPECT_EQ(Count(QStringLiteral("journal")), journal);
            EXPECT_EQ(Count(QStringLiteral("personne")), personnes);
            EXPECT_TRUE(CleMatriculeNationalPresente());
            DeleteEleves(QStringLiteral("admin"), {autre});
        }
    }

    // Two registrations of one number at the same moment, in a year made before the key: the second
    // waits for the first, then is refused naming the student it registered.
    SansCle();
    DialogTest::Reset();
    Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB; INSERT INTO pause_poste VALUES (1, 0)"));
    Direct->Execute(QStringLiteral("CREATE TRIGGER pause_personne BEFORE INSERT ON personne FOR EACH ROW BEGIN IF @pause_ici = 1 THEN "
                                   "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END"));
    {
        TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        TPoste premier([] {
            TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            Inscrire(QStringLiteral("PREMIER"), QStringLiteral("6B"), QStringLiteral("N-888"));
        });
        ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, premier)) << "the first registration did not stop";
        TPoste second([] { Inscrire(QStringLiteral("SECOND"), QStringLiteral("5A"), QStringLiteral("n-888")); });
        EXPECT_TRUE(AttendreSonAttenteDeVerrou(Direct, second)) << "the second registration did not wait for the first";
        EXPECT_EQ(tenant.Finir(), QString());
        EXPECT_EQ(premier.Attendre(), QString());
        EXPECT_EQ(second.Attendre(), QString());
    }
    const QString premier = Titulaires(QStringLiteral("N-888")).value(0);
    EXPECT_EQ(Titulaires(QStringLiteral("N-888")), QStringList{premier});
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Le matricule national « n-888 » est déjà celui de l'élève %1 - PREMIER Paul (classe 6B), "
                                         "enregistré sur ce poste ou sur un autre. L'élève n'est pas enregistré.")
                              .arg(premier)});
    EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("nom = 'SECOND'")), 0);
}

// The orientation's question is up when another workstation deletes the series: the save is
// refused naming it, and nobody is oriented to a series that does not exist.
TEST_F(StudentsMeanwhile, AnOrientationToASeriesDeletedMeanwhileOrientsNobody)
{
    Exec(QStringLiteral("INSERT INTO series (num, nom) VALUES (1, 'A'), (3, 'D'); UPDATE eleve SET orientation_serie = 1 WHERE mat = 'E5'"));
    TFormOrientation f;
    ASSERT_TRUE(f.Preparer());
    f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText(QStringLiteral("Général")));
    f.ComboBoxSerie->setCurrentIndex(f.ComboBoxSerie->findText(QStringLiteral("D")));
    for (int i = 0; i < f.CheckListBoxEleves->count(); ++i)
        if (f.CheckListBoxEleves->item(i)->text().startsWith(QStringLiteral("E1 ")))
            f.CheckListBoxEleves->item(i)->setCheckState(Qt::Checked);
    const QStringList avant = Dump(QStringLiteral("eleve"), QStringLiteral("mat, IFNULL(orientation_serie, '-')"));
    DialogTest::AnswerAfter(mrYes, [] { AutrePoste([] { ASSERT_TRUE(EcrireExamensSeries([] { SupprimerSerie(3, QStringLiteral("D")); })); }); });
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(DialogTest::Texts().mid(1), QStringList{"La série « D » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                                      "Rien n'a été enregistré."});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, IFNULL(orientation_serie, '-')")), avant);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

// The suspension's question is up when another workstation moves the student to another class:
// the head count of the class he is in now leaves him out, and every class's count is its number
// of attending students.
TEST_F(StudentsMeanwhile, ASuspensionRecountsTheClassTheStudentIsInWhenItIsSaved)
{
    TConsultElv b;
    b.Preparer(TMenuContext{});
    int ligne = -1;
    for (int r = 0; r < b.DBGrid1->rowCount(); ++r)
        if (b.DBGrid1->item(r, 0)->text() == QStringLiteral("E2")) ligne = r;
    ASSERT_GE(ligne, 0);
    b.SelectionnerLigne(ligne);
    DialogTest::AnswerAfter(mrYes, [] {
        AutrePoste([] {
            const TResultatTransfert r = TransfererEleves({{QStringLiteral("E2"), QStringLiteral("Bella"), QStringLiteral("Ines")}},
                                                          QStringLiteral("6A"), QStringLiteral("6B"), QStringLiteral("admin"));
            ASSERT_EQ(r.Acceptes.size(), 1);
        });
    });
    b.BitBtnReactiverSuspendre->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(idclasse, '/', exclu) FROM eleve WHERE mat = 'E2'")).toString(), QStringLiteral("6B/2"));
    for (const QVariantList& r : Rows(QStringLiteral("SELECT C.code, C.effectif, (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code "
                                                     "AND E.exclu = '0') FROM classe C ORDER BY C.code")))
        EXPECT_EQ(r.value(1).toInt(), r.value(2).toInt()) << r.value(0).toString().toStdString();
    EXPECT_EQ(Effectif(QStringLiteral("6B")), 1);
}

// The suspension's (or the reactivation's) question is up when another workstation changes the
// student's state: it excludes him for good, suspends him from another browser, or cancels his
// exclusion. The save is refused naming him and what happened; his state stays the other
// workstation's, every head count stays right, no journal row is written, and the browser shows
// the students as they now are (he leaves the list of the state it shows).
TEST_F(StudentsMeanwhile, ASuspensionOrReactivationOfAStudentWhoseStateChangedMeanwhileIsRefused)
{
    const auto exclure = [](const char* mat, const char* qui) {
        return [=] {
            ASSERT_EQ(EnregistrerExclusionDefinitive({QLatin1String(mat), QStringLiteral("1"), 0, QStringLiteral("Vol"),
                                                      QLatin1String(qui), QStringLiteral("6A")}),
                      TResultatSanction::Enregistree);
        };
    };
    const struct {
        const char* cas;
        int filtre;           // the browser's state filter
        const char* mat;
        const char* exclu;    // his state when the browser reads it
        const char* bouton;
        std::function<void()> autre;
        QString refus;
        const char* apres;    // his state afterwards
    } cas[] = {
        {"an attending student excluded for good", 5, "E2", "0", "Suspendre", exclure("E2", "E2 -- Bella Ines"),
         "L'élève « E2 - Bella Ines » a été exclu définitivement entre-temps, sur ce poste ou sur un autre. Rien n'a été enregistré.", "1"},
        {"an attending student suspended from another browser", 5, "E2", "0", "Suspendre",
         [] { ASSERT_TRUE(ChangerSuspensionEleve(QStringLiteral("E2"), QStringLiteral("6A"), true, QStringLiteral("0"), QStringLiteral("E2"))); },
         "L'élève « E2 - Bella Ines » a été suspendu entre-temps, sur ce poste ou sur un autre. Rien n'a été enregistré.", "2"},
        {"a suspended student excluded for good", 3, "E2", "2", "Réactiver", exclure("E2", "E2 -- Bella Ines"),
         "L'élève « E2 - Bella Ines » a été exclu définitivement entre-temps, sur ce poste ou sur un autre. Rien n'a été enregistré.", "1"},
        {"an excluded student whose exclusion was cancelled", 4, "E3", "1", "Réactiver", [] { ASSERT_TRUE(AnnulerSanction(90)); },
         "L'élève « E3 - Cheng Li » a été réactivé entre-temps, sur ce poste ou sur un autre. Rien n'a été enregistré.", "0"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const QString mat = QLatin1String(c.mat);
        Exec(QStringLiteral("DELETE FROM sanction; DELETE FROM journal; UPDATE eleve SET exclu = IF(mat = 'E3', '1', '0') WHERE mat IN "
                            "('E2', 'E3'); INSERT INTO sanction (num, typ, eleve, `sequence`) VALUES (90, '%1', 'E3', '1'); "
                            "UPDATE eleve SET exclu = '%2' WHERE mat = '%3'; UPDATE classe C SET effectif = (SELECT COUNT(*) FROM eleve E "
                            "WHERE E.idclasse = C.code AND E.exclu = '0')")
                 .arg(SanctionExclusion, QLatin1String(c.exclu), mat));
        DialogTest::Reset();
        TConsultElv b;
        b.Preparer(TMenuContext{});
        b.ComboBoxRegularite->setCurrentIndex(c.filtre);
        const int ligne = LigneDe(b, mat);
        ASSERT_GE(ligne, 0);
        b.SelectionnerLigne(ligne);
        ASSERT_EQ(b.BitBtnReactiverSuspendre->text(), QString::fromUtf8(c.bouton));
        int journal = -1;
        DialogTest::AnswerAfter(mrYes, [&] {
            AutrePoste(c.autre);
            journal = Count(QStringLiteral("journal"));
        });
        b.BitBtnReactiverSuspendre->click();
        EXPECT_EQ(DialogTest::Texts().mid(1), QStringList{c.refus});
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT exclu FROM eleve WHERE mat = '%1'").arg(mat)).toString(), QLatin1String(c.apres));
        EXPECT_EQ(Count(QStringLiteral("journal")), journal);
        EffectifsJustes();
        EXPECT_EQ(LigneDe(b, mat), -1);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// Two workstations give matricules of one school-wide serial format at the same moment, in two
// classes: the first one's save is held inside its transaction, its student's person row written;
// the second waits for it, then takes the next number. Both students are saved, under two
// matricules, whether each is a registration (saved under the matricule its form showed, the same
// on both) or a class list imported without matricules.
TEST_F(StudentsMeanwhile, TwoSavesAtOnceUnderOneSchoolWideFormatGiveTwoMatricules)
{
    Exec(QStringLiteral("INSERT INTO generation_matricule (prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, infixe_min, "
                        "infixe_max, infixe_char, suffixe, suffixe_min, suffixe_max, suffixe_char, suffixe_serie, level, code_entite) "
                        "VALUES ('ST', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '0', '####')"));
    Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB; INSERT INTO pause_poste VALUES (1, 0)"));
    Direct->Execute(QStringLiteral("CREATE TRIGGER pause_eleve BEFORE INSERT ON eleve FOR EACH ROW BEGIN IF @pause_ici = 1 THEN "
                                   "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END"));
    // A save into the class: the matricules it stored (none when refused), given the matricule the
    // registration form shows.
    using TSauvegarde = std::function<QStringList(const QString& montre)>;
    const auto inscription = [](const char* classe) -> TSauvegarde {
        return [=](const QString& montre) {
            TNouvelEleve e;
            e.Matricule = montre;
            e.Nom = QStringLiteral("INSCRIT");
            e.Prenom = QStringLiteral("Paul");
            e.Sexe = QStringLiteral("M");
            e.Classe = QLatin1String(classe);
            return EcrireNouvelEleve(e, QStringLiteral("admin"), Session().Annee) ? QStringList{e.Matricule} : QStringList();
        };
    };
    const auto importation = [](const char* classe) -> TSauvegarde {
        return [=](const QString&) {
            TLigneListeEleves l;
            l.Ligne = 1;
            l.Nom = QStringLiteral("IMPORTE");
            l.Prenom = QStringLiteral("Eve");
            l.Sexe = QStringLiteral("F");
            return ImporterEleves({l}, TDispositionListe::SansMatricule, QLatin1String(classe), Session().Annee, QStringLiteral("admin"));
        };
    };
    const struct {
        const char* cas;
        TSauvegarde premier, second;
    } cas[] = {
        {"two registrations", inscription("6A"), inscription("6B")},
        {"an import, then a registration", importation("6A"), inscription("6B")},
        {"a registration, then an import", inscription("6A"), importation("6B")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DialogTest::Reset();
        const int n = Count(QStringLiteral("personne"), QStringLiteral("mat LIKE 'ST%'"));
        const auto numero = [](int i) { return QStringLiteral("ST%1").arg(i, 3, 10, QLatin1Char('0')); };
        // What the registration forms show once their class is chosen, before either saves.
        const QString montre = TCParamMatricule::Generate(QStringLiteral("6A"), Session().Annee, false);
        ASSERT_EQ(montre, numero(n + 1));
        QStringList premiers, seconds;
        {
            TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                     QStringLiteral("FALSE"));
            TPoste premier([&] {
                TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
                premiers = c.premier(montre);
            });
            ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, premier)) << "the first save did not stop";
            TPoste second([&] { seconds = c.second(montre); });
            EXPECT_TRUE(AttendreSonAttenteDeVerrou(Direct, second)) << "the second save did not wait for the first";
            EXPECT_EQ(tenant.Finir(), QString());
            EXPECT_EQ(premier.Attendre(), QString());
            EXPECT_EQ(second.Attendre(), QString());
        }
        EXPECT_EQ(DialogTest::Texts(), QStringList());
        EXPECT_EQ(premiers, QStringList{numero(n + 1)});
        EXPECT_EQ(seconds, QStringList{numero(n + 2)});
        EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat LIKE 'ST%'")), n + 2);
        EffectifsJustes();
    }
}
