// The reference lists (subjects, languages, sections, rooms, departments) changed by another
// workstation between what a form read and its save: a deletion checks what uses the row inside
// its write, also when the other workstation acted while the question was up; a change whose row
// is gone says so; a code, label or name given twice at once is refused naming the row that holds
// it; a row named by a save (a section's language, a department's leader) must still exist. Each
// refusal writes nothing, its journal row neither. A year made before the unique keys of labels
// and names gets them at its first write.

#include "StructureClassesFixture.h"
#include "DernierMessage.h"
#include "Poste.h"

#include "ClesUniques.h"
#include "DonneesDepartements.h"
#include "DonneesLangues.h"
#include "DonneesMatieres.h"
#include "DonneesMatieresClasse.h"
#include "DonneesSalles.h"
#include "DonneesSections.h"
#include "EcritureEnTransaction.h"
#include "UnitFormLangue.h"
#include "UnitFormSection.h"
#include "UniteSalle.h"
#include "departementU.h"
#include "matiereU.h"

#include <QTableWidget>

#include <functional>

namespace {

class ReferenceRowsMeanwhile : public StructureClassesTest {
protected:
    void SetUp() override
    {
        StructureClassesTest::SetUp();
        Session().Droits << QStringLiteral("GESTION_MATIERES_LECONS") << QStringLiteral("GESTION_PERSONNEL")
                         << QStringLiteral("GESTION_SALLE_DE_CLASSE");
        Exec(QStringLiteral("INSERT INTO langue(id, code, libelle) VALUES (3, 'DE', 'Deutsch');"
                            "INSERT INTO salle(id, nom, capacite) VALUES (1, 'Salle 1', 45);"
                            "INSERT INTO departement(num, nom) VALUES (3, 'Arts')"));
    }
    // Another workstation does its work and ends before the test goes on.
    static void AutrePoste(const std::function<void()>& travail)
    {
        TPoste poste(travail);
        EXPECT_EQ(poste.Attendre(), QString());
    }
    // A statement of another workstation, in a write of its own.
    static std::function<void()> Ecriture(const QString& sql)
    {
        return [sql] { ExecuterEnTransaction([&] { TTQDataModule::Exec(TQDataModule->SQLQuery1, sql, {}); }); };
    }
    int JournalRows() { return Count(QStringLiteral("journal")); }
};

// The list form of a kind opened, its row chosen, its deletion clicked: the first column of its
// grid afterwards.
using TListe = std::function<QStringList(const QString& ligne)>;

QStringList SupprimerDansLaListe(QTableWidget* grille, const QString& ligne, const std::function<void()>& clic)
{
    bool trouvee = false;
    for (int r = 0; r < grille->rowCount(); ++r)
        if (grille->item(r, 0)->text() == ligne) {
            grille->setCurrentCell(r, 0);
            trouvee = true;
        }
    EXPECT_TRUE(trouvee) << ligne.toStdString();
    clic();
    QStringList l;
    for (int r = 0; r < grille->rowCount(); ++r) l << grille->item(r, 0)->text();
    return l;
}

const TListe kMatieres = [](const QString& ligne) {
    TMatiere f;
    f.Preparer();
    return SupprimerDansLaListe(f.DBGrid1, ligne, [&] { f.BitBtn5Click(); });
};
const TListe kSalles = [](const QString& ligne) {
    TFormSalle f;
    f.Preparer();
    return SupprimerDansLaListe(f.DBGrid1, ligne, [&] { f.BitBtnSUpprimerClick(); });
};
const TListe kDepartements = [](const QString& ligne) {
    TFormDepartement f;
    f.Preparer();
    return SupprimerDansLaListe(f.DBGrid1, ligne, [&] { f.BitBtn5Click(); });
};
const TListe kSections = [](const QString& ligne) {
    TFormSection f;
    f.Preparer();
    return SupprimerDansLaListe(f.DBGridSection, ligne, [&] { f.BitBtnSupprimerClick(); });
};
const TListe kLangues = [](const QString& ligne) {
    TFormLangue f;
    f.Preparer();
    return SupprimerDansLaListe(f.DBGridLangue, ligne, [&] { f.BitBtnSupprimerClick(); });
};

} // namespace

// While "Confirmez-vous cette suppression ?" is up, another workstation gives the row to a class
// or a member of the staff, or deletes it: after the yes, the deletion is refused naming what uses
// the row, or saying it is gone; nothing is deleted, no journal row is written, and the list shows
// the rows as they now are.
TEST_F(ReferenceRowsMeanwhile, ADeletionChecksItsRuleInsideItsWriteWhileTheQuestionWasUp)
{
    AddClass(QStringLiteral("6A"));
    const struct {
        const char* cas;
        const TListe& liste;
        QString ligne;
        std::function<void()> autre;
        QString refus;
        QString reste;     // the condition on the row's table that holds afterwards
        bool listee;       // the row is in the list afterwards
        int journalAutre;  // the journal rows of the other workstation's write
    } cas[] = {
        {"a subject given to a class", kMatieres, "MATH",
         [] { ASSERT_TRUE(AjouterMatiereClasse({"6A", "MATH", "26A01", 1, 2, 1})); },
         "Impossible d'effectuer cette opération.\r\nCette matière est enseignée dans des classes : 6A.", "matiere WHERE code = 'MATH'",
         true, 0},
        {"a subject deleted", kMatieres, "HIST", [] { ASSERT_TRUE(SupprimerMatiere("HIST")); },
         "La matière « HIST » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.", "", false, 1},
        {"a room given to a class", kSalles, "Salle 1", Ecriture("UPDATE classe SET id_salle = 1 WHERE code = '6A'"),
         "Impossible d'effectuer cette opération.\r\nIl existe des classes logées dans cette salle : 6A.", "salle WHERE id = 1", true, 0},
        {"a room deleted", kSalles, "Salle 1", [] { ASSERT_TRUE(SupprimerSalle(1)); },
         "La salle « Salle 1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.", "", false, 0},
        {"a department given a member of the staff", kDepartements, "Arts",
         Ecriture("UPDATE personnel SET dept = 3 WHERE mat = '26A01'"),
         "Impossible d'effectuer cette opération.\r\nIl existe des enseignants appartenant à ce département : Ngono Paul (26A01).",
         "departement WHERE num = 3", true, 0},
        {"a department deleted", kDepartements, "Arts", [] { ASSERT_TRUE(SupprimerDepartement(3)); },
         "Le département « Arts » n'existe plus : il a été supprimé, sur ce poste ou sur un autre.", "", false, 0},
        {"a section deleted", kSections, "B-EN", [] { ASSERT_TRUE(SupprimerSection(2)); },
         "La section « B-EN » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.", "", false, 0},
        {"a language deleted", kLangues, "DE", [] { ASSERT_TRUE(SupprimerLangue(3)); },
         "La langue « Deutsch » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.", "", false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // What a case before gave to a class or a member of the staff is taken back.
        Exec(QStringLiteral("UPDATE classe SET id_salle = NULL; UPDATE personnel SET dept = 1 WHERE mat = '26A01'"));
        DialogTest::Reset();
        const int journal = JournalRows();
        DialogTest::AnswerAfter(mrYes, [&] { AutrePoste(c.autre); });
        const QStringList liste = c.liste(c.ligne);
        ASSERT_EQ(DialogTest::Texts().size(), 2) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(DialogTest::Texts().last(), c.refus);
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        if (!c.reste.isEmpty()) EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.reste).toInt(), 1);
        EXPECT_EQ(liste.contains(c.ligne), c.listee) << liste.join(',').toStdString();
        // Only the other workstation's own journal row, if it writes one.
        EXPECT_EQ(JournalRows() - journal, c.journalAutre);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// A language checked unused, then given a section or a band of one of its scales by another
// workstation: its deletion is refused naming what now uses it.
TEST_F(ReferenceRowsMeanwhile, ALanguageGivenASectionOrABandMeanwhileIsNotDeleted)
{
    const struct {
        const char* cas;
        QString sql;
        QString usage;
    } cas[] = {
        {"a section", "INSERT INTO section(code, libelle, id_langue) VALUES ('C-DE', 'Germanophone', 3)", "la section C-DE"},
        {"a class", "INSERT INTO classe(code, lib, niv, id_langue) VALUES ('6D', 'Sechste', '6E', 3)", "la classe 6D"},
        {"a band of appreciations",
         "INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) VALUES ('S', 'Schlecht', 3, 0, 10, '0')",
         "son barème d'appréciations (1 tranche)"},
        {"a band of grades", "INSERT INTO cotes(cote, id_langue, inf, sup, inc_sup) VALUES ('E', 3, 0, 8, '0')",
         "son barème de cotes (1 tranche)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DialogTest::Reset();
        ASSERT_EQ(RefusSuppressionLangue(3), QString());
        AutrePoste(Ecriture(c.sql));
        EXPECT_FALSE(SupprimerLangue(3, QStringLiteral("Deutsch")));
        EXPECT_EQ(DialogTest::Texts(), QStringList{"Impossible de supprimer cette langue.\r\nElle est encore utilisée par " + c.usage + "."});
        EXPECT_EQ(Count(QStringLiteral("langue"), QStringLiteral("id = 3")), 1);
        Exec(QStringLiteral("DELETE FROM section WHERE id_langue = 3; DELETE FROM classe WHERE id_langue = 3; "
                            "DELETE FROM appreciations WHERE id_langue = 3; DELETE FROM cotes WHERE id_langue = 3"));
    }
    // Named all, by kind.
    Exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES ('C-DE', 'Germanophone', 3), ('D-DE', 'Zweisprachig', 3);"
                        "INSERT INTO classe(code, lib, niv, id_langue) VALUES ('6D', 'Sechste', '6E', 3);"
                        "INSERT INTO classe_matiere(classe, matiere, id_langue) VALUES ('6D', 'MATH', 3), ('6D', 'ANG', 3)"));
    EXPECT_EQ(RefusSuppressionLangue(3), "Impossible de supprimer cette langue.\r\nElle est encore utilisée par les sections C-DE, D-DE ; "
                                         "la classe 6D ; les matières de classes 6D : ANG, 6D : MATH.");
}

// The form read the row for a change; another workstation deleted it: the save says so, writes no
// journal row and changes nothing.
TEST_F(ReferenceRowsMeanwhile, AChangeWhoseRowWasDeletedMeanwhileSaysSoAndWritesNothing)
{
    const struct {
        const char* cas;
        std::function<QString()> controle;  // the form's check before the save
        std::function<void()> autre;
        std::function<bool()> enregistrer;
        QString refus;
    } cas[] = {
        {"a section", [] { return RefusSection({"B-EN", "Anglophones", 2, "English"}, true); }, [] { ASSERT_TRUE(SupprimerSection(2)); },
         [] { return ModifierSection({"B-EN", "Anglophones", 2, "English"}); },
         "La section « B-EN » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"a language", [] { return RefusLangue({"DE", "Allemand"}, true); }, [] { ASSERT_TRUE(SupprimerLangue(3)); },
         [] { return ModifierLangue({"DE", "Allemand"}); },
         "La langue « DE » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"a subject", [] { return RefusMatiere({"HIST", "Histoire-Géographie"}, false, "HIST"); },
         [] { ASSERT_TRUE(SupprimerMatiere("HIST")); }, [] { return ModifierMatiere("HIST", "Histoire-Géographie"); },
         "La matière « HIST » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"a room", [] { return RefusSalle("Salle A", 1); }, [] { ASSERT_TRUE(SupprimerSalle(1)); },
         [] { return ModifierSalle(1, "Salle A", 30, "Salle 1"); },
         "La salle « Salle 1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."},
        {"a department", [] { return RefusDepartement("Beaux-arts", 3); }, [] { ASSERT_TRUE(SupprimerDepartement(3)); },
         [] { return ModifierDepartement(3, "Beaux-arts", "26A01", "Arts"); },
         "Le département « Arts » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_EQ(c.controle(), QString());
        AutrePoste(c.autre);
        DialogTest::Reset();
        const int journal = JournalRows();
        EXPECT_FALSE(c.enregistrer());
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(JournalRows(), journal);
    }
    // Nothing was written for the rows gone.
    EXPECT_EQ(Count(QStringLiteral("section"), QStringLiteral("code = 'B-EN'")), 0);
    EXPECT_EQ(Count(QStringLiteral("langue"), QStringLiteral("code = 'DE'")), 0);
    EXPECT_EQ(Count(QStringLiteral("matiere"), QStringLiteral("code = 'HIST'")), 0);
    EXPECT_EQ(Count(QStringLiteral("salle")), 0);
    EXPECT_EQ(Count(QStringLiteral("departement"), QStringLiteral("num = 3")), 0);
}

// Two workstations give one code, label or name at once (spaces and letter case aside, as the
// forms compare them): each form's check passed before either saved; the second save is refused
// naming the row that holds the value, and stores nothing.
TEST_F(ReferenceRowsMeanwhile, TwoWorkstationsCannotStoreOneCodeLabelOrNameTwice)
{
    Exec(QStringLiteral("INSERT INTO salle(id, nom, capacite) VALUES (2, 'Labo', 30)"));
    const QString fin = QStringLiteral(", enregistrée sur ce poste ou sur un autre. Rien n'a été enregistré.");
    const struct {
        const char* cas;
        std::function<QString()> controle;
        std::function<void()> autre;
        std::function<bool()> enregistrer;
        QString refus;
        QString absent;  // the condition of what the refused save would have stored
    } cas[] = {
        {"a section's code", [] { return RefusSection({"C-FR", "Centre", 1, "Français"}, false); },
         [] { ASSERT_TRUE(AjouterSection({"C-FR", "Côtier", 1, "Français"})); },
         [] { return AjouterSection({"C-FR", "Centre", 1, "Français"}); }, "Il existe une section avec ce code : « C-FR » (Côtier)" + fin,
         "section WHERE libelle = 'Centre'"},
        {"a section's label", [] { return RefusSection({"D-FR", "Bi lingue", 1, "Français"}, false); },
         [] { ASSERT_TRUE(AjouterSection({"E-FR", "Bilingue", 1, "Français"})); },
         [] { return AjouterSection({"D-FR", "Bi lingue", 1, "Français"}); },
         "Il existe une section avec ce libellé : « E-FR » (Bilingue)" + fin, "section WHERE code = 'D-FR'"},
        {"a section's label by a change", [] { return RefusSection({"A-FR", "Générale", 1, "Français"}, true); },
         [] { ASSERT_TRUE(AjouterSection({"G-FR", "GÉNÉRALE", 1, "Français"})); },
         [] { return ModifierSection({"A-FR", "Générale", 1, "Français"}); },
         "Il existe une section avec ce libellé : « G-FR » (GÉNÉRALE)" + fin, "section WHERE code = 'A-FR' AND libelle <> 'Francophone'"},
        {"a language's code", [] { return RefusLangue({"IT", "Italiano"}, false); },
         [] { ASSERT_TRUE(AjouterLangue({"IT", "Italien"})); }, [] { return AjouterLangue({"IT", "Italiano"}); },
         "Il existe une langue avec ce code : « IT » (Italien)" + fin, "langue WHERE libelle = 'Italiano'"},
        {"a language's label", [] { return RefusLangue({"ES", "Espagnol"}, false); },
         [] { ASSERT_TRUE(AjouterLangue({"SP", "espagnol"})); }, [] { return AjouterLangue({"ES", "Espagnol"}); },
         "Il existe une langue avec ce libellé : « SP » (espagnol)" + fin, "langue WHERE code = 'ES'"},
        {"a subject's code", [] { return RefusMatiere({"GEO", "Géographie"}, true); },
         [] { ASSERT_TRUE(AjouterMatiere({"GEO", "Géologie"})); }, [] { return AjouterMatiere({"GEO", "Géographie"}); },
         "Il existe une matière avec ce code : « GEO » (Géologie)" + fin, "matiere WHERE lib = 'Géographie'"},
        {"a subject's label", [] { return RefusMatiere({"PHY", "Physique"}, true); },
         [] { ASSERT_TRUE(AjouterMatiere({"SPH", "PHY SIQUE"})); }, [] { return AjouterMatiere({"PHY", "Physique"}); },
         "Il existe une matière avec ce libellé : « SPH » (PHY SIQUE)" + fin, "matiere WHERE code = 'PHY'"},
        {"a subject's label by a change", [] { return RefusMatiere({"HIST", "Civisme"}, false, "HIST"); },
         [] { ASSERT_TRUE(AjouterMatiere({"ECM", "civisme"})); }, [] { return ModifierMatiere("HIST", "Civisme"); },
         "Il existe une matière avec ce libellé : « ECM » (civisme)" + fin, "matiere WHERE code = 'HIST' AND lib <> 'Histoire'"},
        {"a room's name", [] { return RefusSalle("Salle 2"); }, [] { ASSERT_TRUE(AjouterSalle("SALLE2", 30)); },
         [] { return AjouterSalle("Salle 2", 45); }, "Il existe une salle portant ce nom : « SALLE2 »" + fin,
         "salle WHERE nom = 'Salle 2'"},
        {"a room's name by a change", [] { return RefusSalle("Salle 3", 2); }, [] { ASSERT_TRUE(AjouterSalle("salle 3", 30)); },
         [] { return ModifierSalle(2, "Salle 3", 30, "Labo"); }, "Il existe une salle portant ce nom : « salle 3 »" + fin,
         "salle WHERE id = 2 AND nom <> 'Labo'"},
        {"a department's name", [] { return RefusDepartement("Langues"); },
         [] { ASSERT_NE(AjouterDepartement("LANGUES", QString(), MessageOperationAnnulee), 0); },
         [] { return AjouterDepartement("Langues", QString(), MessageOperationAnnulee) != 0; },
         "Il existe un département portant ce nom : « LANGUES », enregistré sur ce poste ou sur un autre. Rien n'a été enregistré.",
         "departement WHERE BINARY nom = 'Langues'"},
        {"a department's name by a change", [] { return RefusDepartement("Musique", 3); },
         [] { ASSERT_NE(AjouterDepartement("mu sique", QString(), MessageOperationAnnulee), 0); },
         [] { return ModifierDepartement(3, "Musique", QString(), "Arts"); },
         "Il existe un département portant ce nom : « mu sique », enregistré sur ce poste ou sur un autre. Rien n'a été enregistré.",
         "departement WHERE num = 3 AND nom <> 'Arts'"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_EQ(c.controle(), QString());
        AutrePoste(c.autre);
        DialogTest::Reset();
        const int journal = JournalRows();
        EXPECT_FALSE(c.enregistrer());
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.absent).toInt(), 0);
        EXPECT_EQ(JournalRows(), journal);
    }
}

// A save names a row another workstation deleted meanwhile (a section's language, a department's
// new leader): refused naming it, nothing stored.
TEST_F(ReferenceRowsMeanwhile, ASaveNamingARowDeletedMeanwhileIsRefused)
{
    const struct {
        const char* cas;
        std::function<QString()> controle;
        std::function<void()> autre;
        std::function<bool()> enregistrer;
        QString refus;
        QString absent;
    } cas[] = {
        {"a section in a language", [] { return RefusSection({"C-DE", "Germanophone", 3, "Deutsch"}, false); },
         [] { ASSERT_TRUE(SupprimerLangue(3)); }, [] { return AjouterSection({"C-DE", "Germanophone", 3, "Deutsch"}); },
         "La langue « Deutsch » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré.",
         "section WHERE code = 'C-DE'"},
        {"a section moved to a language", [] { return RefusSection({"B-EN", "Anglophone", 4, "Italiano"}, true); },
         Ecriture("DELETE FROM langue WHERE id = 4"),
         [] { return ModifierSection({"B-EN", "Anglophone", 4, "Italiano"}); },
         "La langue « Italiano » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré.",
         "section WHERE id_langue = 4"},
        {"a department's new leader", [] { return RefusDepartement("Langues"); },
         Ecriture("DELETE FROM personnel WHERE mat = '26A02'"),
         [] { return AjouterDepartement("Langues", "26A02", MessageOperationAnnulee) != 0; },
         "Le membre du personnel « 26A02 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré.",
         "departement WHERE nom = 'Langues'"},
    };
    Exec(QStringLiteral("INSERT INTO langue(id, code, libelle) VALUES (4, 'IT', 'Italiano')"));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_EQ(c.controle(), QString());
        AutrePoste(c.autre);
        DialogTest::Reset();
        EXPECT_FALSE(c.enregistrer());
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.absent).toInt(), 0);
    }
    // A department keeps the leader it has, even one no longer of the staff: its name still changes.
    Exec(QStringLiteral("UPDATE departement SET animateur_pedagogique = '26A02' WHERE num = 3"));
    EXPECT_TRUE(ModifierDepartement(3, QStringLiteral("Beaux-arts"), QStringLiteral("26A02"), QStringLiteral("Arts")));
    EXPECT_EQ(Count(QStringLiteral("departement"), QStringLiteral("num = 3 AND nom = 'Beaux-arts'")), 1);
}

// A year database made before the keys of labels and names: the first write of each list gives it
// its key, and from then on the server refuses a second row of a value too.
TEST_F(ReferenceRowsMeanwhile, AYearMadeBeforeTheKeysOfLabelsAndNamesGetsThemAtTheFirstWrite)
{
    const struct {
        const TCleUnique& cle;
        std::function<bool()> ecrire;
        QString doublon;  // a row of the same value, written past the program
    } cas[] = {
        {CleLibelleSection, [] { return AjouterSection({"C-FR", "Centre", 1, "Français"}); },
         "INSERT INTO section(code, libelle, id_langue) VALUES ('X-FR', 'CEN TRE', 1)"},
        {CleLibelleMatiere, [] { return AjouterMatiere({"GEO", "Géographie"}); }, "INSERT INTO matiere(code, lib) VALUES ('XG', 'géographie')"},
        {CleNomSalle, [] { return AjouterSalle("Salle 2", 45); }, "INSERT INTO salle(nom) VALUES ('SALLE2')"},
        {CleNomDepartement, [] { return AjouterDepartement("Langues", QString(), MessageOperationAnnulee) != 0; },
         "INSERT INTO departement(nom) VALUES ('langues')"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle.Index.toStdString());
        auto present = [&] {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE table_schema = DATABASE() "
                                         "AND table_name = '%1' AND index_name = '%2'")
                              .arg(c.cle.Table, c.cle.Index))
                       .toInt() > 0;
        };
        Exec(QStringLiteral("ALTER TABLE %1 DROP INDEX %2, DROP COLUMN %3").arg(c.cle.Table, c.cle.Index, c.cle.Colonne));
        ASSERT_FALSE(present());
        ASSERT_TRUE(c.ecrire()) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_TRUE(present());
        EXPECT_THROW(Exec(c.doublon), EDatabaseError);
    }
}
