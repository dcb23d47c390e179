/*
 * Builds staff members from the personne and personnel tables of a year, joined on the matricule.
 * findByMatricule works on a local TEntityQuery and returns a complete object, which then belongs
 * to the caller. LoadComboBox goes through the shared chain 1 of TQDataModule and gives the combo
 * box lighter objects, without grade, department or function. A staff member frees the three parts
 * it holds, so a part handed to a constructor must be on the heap and belong to nobody else.
 */
#include "UniteCEnseignant.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

TCEnseignant::TCEnseignant(const TCPersonne* CPersonne, const QString& Statut, const QString& Niveau,
                           const QString& Specialite, const QString& Cni, TCGrade* Grade, const QString& Civilite)
    : TCPersonne(CPersonne), Statut(Statut), Niveau(Niveau), Specialite(Specialite), Cni(Cni), Grade(Grade),
      Civilite(Civilite)
{
}

// The grade, department and function may each be null: the combo box loader passes null for all
// three, and findByMatricule does so for a missing department.
TCEnseignant::TCEnseignant(const QString& Matricule, const QString& Nom, const QString& Prenom, const QString& Nationalite,
                           const QString& Telephone, const QString& Adresse, const QString& Statut, const QString& Niveau,
                           const QString& Specialite, const QString& Cni, TCGrade* Grade, TCDepartement* Departement,
                           TCFonctionPersonnel* Fonction, const QString& Civilite)
    : TCPersonne(Matricule, Nom, Prenom, Nationalite, Telephone, Adresse), Statut(Statut), Niveau(Niveau),
      Specialite(Specialite), Cni(Cni), Departement(Departement), Grade(Grade), Fonction(Fonction), Civilite(Civilite)
{
}

// E must not be null, as its fields are read without a test. The parts are cloned rather than
// shared because both objects hold them in a unique_ptr: a shared pointer value would be freed
// twice. A part the source lacks stays null in the copy.
TCEnseignant::TCEnseignant(const TCEnseignant* E)
    : TCPersonne(E), Statut(E->Statut), Niveau(E->Niveau), Specialite(E->Specialite), Cni(E->Cni),
      Departement(E->Departement ? new TCDepartement(E->Departement.get()) : nullptr),
      Grade(E->Grade ? new TCGrade(E->Grade.get()) : nullptr),
      Fonction(E->Fonction ? new TCFonctionPersonnel(E->Fonction.get()) : nullptr), Civilite(E->Civilite)
{
}

TCEnseignant* TCEnseignant::findByMatricule(const QString& Matricule, const QString& Annee)
{
    TEntityQuery q;
    // The aliases keep apart columns that exist in several tables: nom comes from the person, the
    // department and the function, code from the grade and the function. The department is a LEFT
    // JOIN so that a staff member without one is still found, while the inner joins on grade and
    // function drop the row when either is missing.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT `P`.`mat` AS matricule, `P`.`nom`, `P`.`pnom`, `P`.`nat` AS nationalite, `P`.`tel` AS telephone, "
                        "`P`.`adr` AS adresse,"),
         QStringLiteral("`E`.`stat`, `E`.`niv`, `E`.`spec`, `E`.`cni`, `E`.`civilite`,"),
         QStringLiteral("`G`.`id` AS id_grade, `G`.`code` AS code_grade, `G`.`intitule` AS intitule_grade, "
                        "`G`.`volume_horaire_hebdomadaire`,"),
         QStringLiteral("`D`.`num` AS id_departement, `D`.`nom` AS nom_departement, "),
         QStringLiteral("`F`.`id` AS id_fonction, `F`.`code` AS code_fonction, `F`.`nom` AS nom_fonction, "
                        "`F`.`description` AS description_fonction"),
         QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("personne")) + QStringLiteral(" P INNER JOIN ") +
             YearTable(Annee, QStringLiteral("personnel")) + QStringLiteral(" E ON P.mat = E.mat"),
         QStringLiteral("INNER JOIN ") + YearTable(Annee, QStringLiteral("grade")) + QStringLiteral(" G ON G.id = E.id_grade INNER JOIN ") +
             YearTable(Annee, QStringLiteral("fonction")) + QStringLiteral(" F ON F.id = E.id_fonction"),
         QStringLiteral("LEFT JOIN ") + YearTable(Annee, QStringLiteral("departement")) +
             QStringLiteral(" D ON D.num = E.dept WHERE E.mat = :matricule")},
        {{QStringLiteral("matricule"), Matricule}});
    // Nothing is allocated before this test, so the early return has nothing to free.
    if (!PickResultRow(d, TResultRule::ExactlyOne)) return nullptr;
    auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
    auto i = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsInteger(); };
    auto* grade = new TCGrade(i("id_grade"), s("code_grade"), s("intitule_grade"), i("volume_horaire_hebdomadaire"));
    auto* fonction = new TCFonctionPersonnel(i("id_fonction"), s("code_fonction"), s("nom_fonction"), s("description_fonction"));
    // With no department the LEFT JOIN gives null D columns. Testing the key for null avoids
    // building a department out of empty values.
    TCDepartement* departement = d.FieldByName(QStringLiteral("id_departement")).IsNull()
                                     ? nullptr
                                     : new TCDepartement(i("id_departement"), s("nom_departement"));
    return new TCEnseignant(s("matricule"), s("nom"), s("pnom"), s("nationalite"), s("telephone"), s("adresse"), s("stat"),
                            s("niv"), s("spec"), s("cni"), grade, departement, fonction, s("civilite"));
}

void TCEnseignant::LoadComboBox(QComboBox* ComboBox, bool WithAllOption, const QString& Annee)
{
    ListeVide::Signaler(ComboBox, ListeVide::Enseignants());
    if (!ComboBox) throw Exception(MSG_COMPOSANT_NULL);
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT P.mat, P.nom, P.pnom, P.nat, P.tel, P.adr, E.STAT, E.NIV, E.spec, E.CNI, E.CIVILITE\n"
                                            "FROM ") +
                                 YearTable(Annee, QStringLiteral("personne")) + QStringLiteral(" P INNER JOIN ") +
                                 YearTable(Annee, QStringLiteral("personnel")) +
                                 QStringLiteral(" E ON P.mat=E.mat\nORDER BY P.nom, P.pnom"));
    // Also used for the "all" item, whose first name is empty: its text is the name followed by
    // the separating space.
    auto text = [](const TCEnseignant* e) { return e->GetNom() + QLatin1Char(' ') + e->GetPrenom(); };
    if (WithAllOption) {
        // This item has an empty matricule and no parts, so code that handles a selection must
        // test for it before looking the person up.
        auto* all = new TCEnseignant(QString(), QStringLiteral("Tous les enseignants"), QString(), QString(), QString(), QString(),
                                     QString(), QString(), QString(), QString(), nullptr, nullptr, nullptr, QString());
        AddItemObject(ComboBox, text(all), all);
    }
    // The items already in the combo box are neither freed nor removed, so a second call adds the
    // staff again after the first set.
    AddRowObjects(
        ComboBox, *d,
        [](TDataSet& d) {
            auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
            // The statement reads no grade, department or function, so GetGrade, GetDepartement
            // and GetFonction answer null on these items. Use findByMatricule with the item's
            // matricule to get them.
            return new TCEnseignant(s("mat"), s("nom"), s("pnom"), s("nat"), s("tel"), s("adr"), s("STAT"), s("NIV"), s("spec"),
                                    s("CNI"), nullptr, nullptr, nullptr, s("CIVILITE"));
        },
        text, true);
}
