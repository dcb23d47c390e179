#include "ParametresParClasseU.h"

#include "CheminsMenu.h"
#include "Database.h"
#include "Dialogs.h"
#include "GridList.h"
#include "JournalU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "SelectMatiereEnseignantU.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCDepartement.h"
#include "UniteCLangue.h"
#include "UniteCNiveau.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The six sequences of the year that have assignments (the make-up session has none).
const QString kSequences = QStringLiteral("(SELECT '1' AS s UNION ALL SELECT '2' UNION ALL SELECT '3' "
                                          "UNION ALL SELECT '4' UNION ALL SELECT '5' UNION ALL SELECT '6')");
} // namespace

// ---------------------------------------------------------------------------------------------
// Routines

QString RefusMatiereClasse(const TSaisieMatiereClasse& s)
{
    if (s.CodeMatiere.isEmpty()) return QStringLiteral("Veuillez sélectionner une matière.");
    if (s.Enseignant.isEmpty()) return QStringLiteral("Veuillez sélectionner un enseignant.");
    if (s.Groupe < 1 || s.Groupe > 3) return QStringLiteral("Le groupe doit être compris entre 1 et 3");
    if (!(s.Coefficient > 0)) return QStringLiteral("Le coefficient doit être supérieur à zéro (0)");
    if (s.IdLangue <= 0) return QStringLiteral("Veuillez sélectionner la langue de cette matière.");
    return {};
}

void CreerConfigurationMatieres(const QString& CodeClasse, const QStringList& Matieres)
{
    if (Matieres.isEmpty()) return;
    QMap<QString, QVariant> params{{QStringLiteral("classe"), CodeClasse},
                                   {QStringLiteral("intitule"), IntituleEvaluationSequentielle}};
    const QString liste = QLatin1Char('(') + InListe(Matieres, params, QStringLiteral("m")) + QLatin1Char(')');
    TSQLQuery* q = TQDataModule->SQLQuery1;
    TTQDataModule::Exec(q,
                        QStringLiteral("INSERT INTO config_nb_devoir_seq (classe, matiere, `sequence`, nb_devoirs) "
                                       "SELECT CM.classe, CM.matiere, S.s, 1 FROM classe_matiere CM CROSS JOIN ") +
                            kSequences +
                            QStringLiteral(" S WHERE CM.classe = :classe AND CM.matiere IN ") + liste +
                            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM config_nb_devoir_seq C WHERE C.classe = CM.classe "
                                           "AND C.matiere = CM.matiere AND C.`sequence` = S.s) ORDER BY CM.matiere, S.s"),
                        params);
    TTQDataModule::Exec(q,
                        QStringLiteral("INSERT INTO proportion_devoirs (intitule, proportion, idconfig) "
                                       "SELECT :intitule, 100.0, C.id FROM config_nb_devoir_seq C "
                                       "WHERE C.classe = :classe AND C.matiere IN ") +
                            liste +
                            QStringLiteral(" AND C.`sequence` IN ('1', '2', '3', '4', '5', '6') AND NOT EXISTS "
                                           "(SELECT 1 FROM proportion_devoirs P WHERE P.idconfig = C.id) ORDER BY C.id"),
                        params);
}

bool AjouterMatiereClasse(const TSaisieMatiereClasse& s)
{
    return EcrireEnTransaction([&] {
        TSQLQuery* q = TQDataModule->SQLQuery1;
        const QMap<QString, QVariant> p{{QStringLiteral("classe"), s.CodeClasse}, {QStringLiteral("matiere"), s.CodeMatiere}};
        TTQDataModule::Exec(q,
                            QStringLiteral("INSERT INTO classe_matiere (classe, matiere, enseignant, coefficient, groupe, id_langue) "
                                           "VALUES (:classe, :matiere, :enseignant, :coefficient, :groupe, :langue)"),
                            {{QStringLiteral("classe"), s.CodeClasse},
                             {QStringLiteral("matiere"), s.CodeMatiere},
                             {QStringLiteral("enseignant"), s.Enseignant},
                             {QStringLiteral("coefficient"), s.Coefficient},
                             {QStringLiteral("groupe"), s.Groupe},
                             {QStringLiteral("langue"), s.IdLangue}});
        CreerConfigurationMatieres(s.CodeClasse, {s.CodeMatiere});
        // Students whose averages of a sequence are already computed get the subject as dispensed
        // in that sequence, so that their averages stay as they are.
        TTQDataModule::Exec(q,
                            QStringLiteral("INSERT INTO note (note, eleve, id_proportion, proportion) "
                                           "SELECT 0.0, E.mat, P.id, 0.0 FROM eleve E "
                                           "INNER JOIN moyenne_seq MS ON MS.eleve = E.mat "
                                           "INNER JOIN config_nb_devoir_seq C ON C.classe = E.idclasse AND C.matiere = :matiere "
                                           "AND C.`sequence` = MS.`sequence` "
                                           "INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                                           "WHERE E.idclasse = :classe AND NOT EXISTS "
                                           "(SELECT 1 FROM note N WHERE N.eleve = E.mat AND N.id_proportion = P.id) "
                                           "ORDER BY E.mat, MS.`sequence`"),
                            p);
        TTQDataModule::Exec(q,
                            QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) "
                                           "SELECT :matiere, E.mat, MS.`sequence`, 0.0, '1', '0' FROM eleve E "
                                           "INNER JOIN moyenne_seq MS ON MS.eleve = E.mat "
                                           "WHERE E.idclasse = :classe AND MS.`sequence` IN ('1', '2', '3', '4', '5', '6') "
                                           "AND NOT EXISTS (SELECT 1 FROM notes_sequentielles NS WHERE NS.eleve = E.mat "
                                           "AND NS.matiere = :matiere AND NS.`sequence` = MS.`sequence`)"),
                            p);
    });
}

bool ModifierMatiereClasse(int Num, const TSaisieMatiereClasse& s)
{
    return EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE classe_matiere SET classe = :classe, matiere = :matiere, enseignant = :enseignant, "
                                           "coefficient = :coefficient, groupe = :groupe, id_langue = :langue WHERE num = :num"),
                            {{QStringLiteral("classe"), s.CodeClasse},
                             {QStringLiteral("matiere"), s.CodeMatiere},
                             {QStringLiteral("enseignant"), s.Enseignant},
                             {QStringLiteral("coefficient"), s.Coefficient},
                             {QStringLiteral("groupe"), s.Groupe},
                             {QStringLiteral("langue"), s.IdLangue},
                             {QStringLiteral("num"), Num}});
    });
}

bool MatiereClasseANotes(const QString& CodeClasse, const QString& CodeMatiere)
{
    return ExisteLigne(QStringLiteral("SELECT N.id FROM note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                                      "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                                      "WHERE C.classe = :classe AND C.matiere = :matiere LIMIT 1"),
                       {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}});
}

QString RefusRetraitMatiere(const QString& CodeClasse, const QString& CodeMatiere)
{
    if (MatiereClasseANotes(CodeClasse, CodeMatiere))
        return QStringLiteral("Impossible de retirer cette matière de la classe : des notes y ont déjà été saisies.");
    return {};
}

bool RetirerMatiereClasse(int Num, const QString& CodeClasse, const QString& CodeMatiere)
{
    return EcrireEnTransaction(
        [&] {
            const QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}};
            TSQLQuery* q = TQDataModule->SQLQuery1;
            // Locks the set-up first, so that no mark can be entered between the check and the removal.
            LireLignes(QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND matiere = :matiere FOR UPDATE"),
                       p);
            if (const QString r = RefusRetraitMatiere(CodeClasse, CodeMatiere); !r.isEmpty()) throw Exception(r);
            TTQDataModule::Exec(q,
                                QStringLiteral("DELETE FROM proportion_devoirs WHERE idconfig IN (SELECT id FROM config_nb_devoir_seq "
                                               "WHERE classe = :classe AND matiere = :matiere)"),
                                p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE classe = :classe AND matiere = :matiere"), p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe_matiere WHERE num = :num"), {{QStringLiteral("num"), Num}});
        },
        {}, false, MessageOperationAnnulee, true);
}

// ---------------------------------------------------------------------------------------------
// Form

const QStringList TParametresParClasse::GridFields{QStringLiteral("matiere"), QStringLiteral("enseignant"),
                                                   QStringLiteral("groupe"), QStringLiteral("coefficient")};

TParametresParClasse::TParametresParClasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ParametresParClasse"));
    ComboBoxNiveau = new QComboBox(this);
    ComboBoxClasse = new QComboBox(this);
    EditSerie = new QLineEdit(this);
    EditMatriculeProfTitulaire = new QLineEdit(this);
    EditNomsProfTitulaire = new QLineEdit(this);
    EditMincoefficient = new QLineEdit(this);
    for (QLineEdit* e : {EditSerie, EditMatriculeProfTitulaire, EditNomsProfTitulaire, EditMincoefficient}) e->setReadOnly(true);
    LabelNombeMatiere = new QLabel(this);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Matière"), QStringLiteral("Enseignant"), QStringLiteral("Groupe"), QStringLiteral("Coeff.")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setColumnWidth(0, 220);
    BitBtnAjouter = new QPushButton(QStringLiteral("&Ajouter"), this);
    BitBtnModifier = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtnRetirer = new QPushButton(QStringLiteral("&Retirer"), this);
    ButtonFermer = new QPushButton(QStringLiteral("Fermer"), this);

    CreerChaineGrille(this, SQLQuery1, DataSetProvider1, ClientDataSet1,
                      TQDataModule ? TQDataModule->TQSQLConnection : nullptr);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Série"), EditSerie);
    auto* prof = new QHBoxLayout;
    prof->addWidget(EditMatriculeProfTitulaire);
    prof->addWidget(EditNomsProfTitulaire, 1);
    f->addRow(QStringLiteral("Prof. principal :"), prof);
    f->addRow(QStringLiteral("Nombre min. de coefficients dispensés pour être non classé :"), EditMincoefficient);
    auto* b = new QHBoxLayout;
    for (QPushButton* x : {BitBtnAjouter, BitBtnModifier, BitBtnRetirer}) b->addWidget(x);
    b->addStretch(1);
    b->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(LabelNombeMatiere);
    v->addWidget(DBGrid1, 1);
    v->addLayout(b);
    resize(677, 630);

    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxNiveauChange(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxClasseChange(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { if (!chargement_) ClientDataSet1AfterScroll(); });
    connect(BitBtnAjouter, &QPushButton::clicked, this, &TParametresParClasse::BitBtnAjouterClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TParametresParClasse::BitBtnModifierClick);
    connect(BitBtnRetirer, &QPushButton::clicked, this, &TParametresParClasse::BitBtnRetirerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &TParametresParClasse::ButtonFermerClick);
}

TParametresParClasse::~TParametresParClasse()
{
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TParametresParClasse::Preparer()
{
    const bool ecriture = MenuOuverture::ActionPermise();
    for (QPushButton* b : {BitBtnAjouter, BitBtnRetirer, BitBtnModifier}) b->setEnabled(ecriture);
    chargement_ = true;
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, -1, false);
    chargement_ = false;
    ComboBoxNiveauChange();
}

void TParametresParClasse::Ouvrir(QWidget* owner)
{
    TParametresParClasse form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral(" - Paramètres par classe"));
    ShowModal(&form);
}

QString TParametresParClasse::ClasseChoisie() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TParametresParClasse::ComboBoxNiveauChange()
{
    chargement_ = true;
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
        TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, n->GetCode(), false);
    else
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
    chargement_ = false;
    ComboBoxClasseChange();
}

void TParametresParClasse::ComboBoxClasseChange()
{
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) return;
    EditSerie->setText(classe->GetSerie() ? classe->GetSerie()->GetNom() : QStringLiteral("Aucune"));
    const QList<QVariantList> rows =
        LireLignes(QStringLiteral("SELECT C.min_coefficient, PL.mat, P.nom, P.pnom FROM classe C "
                                  "LEFT JOIN personnel PL ON PL.mat = C.prof_titulaire LEFT JOIN personne P ON P.mat = PL.mat "
                                  "WHERE C.code = :classe"),
                   {{QStringLiteral("classe"), classe->GetCode()}});
    const QVariantList r = rows.value(0);
    EditMatriculeProfTitulaire->setText(r.value(1).toString());
    EditNomsProfTitulaire->setText(r.value(2).toString() + QLatin1Char(' ') + r.value(3).toString());
    EditMincoefficient->setText(r.value(0).isNull() ? QString() : QLocale().toString(r.value(0).toDouble(), 'g', 15));
    TQDataModule->CloseAllDataSet();
    Rafraichirtab();
}

void TParametresParClasse::Rafraichirtab()
{
    const QString classe = ClasseChoisie();
    if (classe.isEmpty()) return;
    SQLQuery1->Close();
    SQLQuery1->ClearParams();
    SQLQuery1->SQL = QStringList{
        QStringLiteral("SELECT CM.num AS num_classe_matiere, CM.groupe, CM.coefficient, CM.classe,"),
        QStringLiteral("CONCAT(M.code, ' -- ', IFNULL(M.lib, '')) AS matiere, M.code AS codeMatiere,"),
        QStringLiteral("CONCAT(P.mat, ' -- ', IFNULL(PL.civilite, ''), ' ', IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, '')) AS enseignant,"),
        QStringLiteral("P.mat, CM.id_langue"),
        QStringLiteral("FROM classe_matiere CM INNER JOIN matiere M ON M.code = CM.matiere"),
        QStringLiteral("INNER JOIN personnel PL ON PL.mat = CM.enseignant INNER JOIN personne P ON P.mat = PL.mat"),
        QStringLiteral("WHERE CM.classe = :classe ORDER BY matiere ASC")};
    SQLQuery1->Bind(QStringLiteral("classe"), classe);
    ClientDataSet1->Close();
    ClientDataSet1->Open();
    chargement_ = true;
    AfficherLignesGrille(DBGrid1, ClientDataSet1, GridFields);
    chargement_ = false;
    CalculNombreMatiereTotalCoefficient();
    ClientDataSet1AfterScroll();
}

void TParametresParClasse::CalculNombreMatiereTotalCoefficient()
{
    const QList<QVariantList> r = LireLignes(
        QStringLiteral("SELECT COUNT(*), SUM(coefficient) FROM classe_matiere WHERE classe = :classe"),
        {{QStringLiteral("classe"), ClasseChoisie()}});
    const QVariant total = r.value(0).value(1);
    LabelNombeMatiere->setText(QString::number(r.value(0).value(0).toInt()) + QStringLiteral(" Matière(s) --> Coefficient ") +
                               (total.isNull() ? QString() : QLocale().toString(total.toDouble(), 'g', 15)));
}

void TParametresParClasse::ClientDataSet1AfterScroll()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0 || !ClientDataSet1->Active() || row >= ClientDataSet1->RecordCount()) {
        BitBtnModifier->setEnabled(false);
        BitBtnRetirer->setEnabled(false);
        return;
    }
    if (!MenuOuverture::ActionPermise()) return;
    ClientDataSet1->SetRecNo(row + 1);
    BitBtnModifier->setEnabled(true);
    BitBtnRetirer->setEnabled(
        !MatiereClasseANotes(ClasseChoisie(), ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString()));
}

bool TParametresParClasse::SelectionnerMatiere(const QString& codeMatiere)
{
    if (!ClientDataSet1->Active()) return false;
    int row = 0;
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next(), ++row)
        if (ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString() == codeMatiere) {
            DBGrid1->setCurrentCell(row, 0);
            DBGrid1->selectRow(row);
            ClientDataSet1AfterScroll();
            return true;
        }
    return false;
}

void TParametresParClasse::BitBtnAjouterClick()
{
    if (ClasseChoisie().isEmpty()) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TFormSelectMatiereEnseignant dialogue(this);
    dialogue.Ajout = true;
    dialogue.CodeClasse = ClasseChoisie();
    dialogue.CodeMatiere.clear();
    dialogue.IDClasseMatiere = -1;
    dialogue.Trich = QStringLiteral("noms");
    dialogue.Trisens = QStringLiteral("ASC");
    dialogue.LoadMatiere();
    TCDepartement::LoadCombobox(dialogue.ComboBoxDepartement, Session().Annee, true);
    dialogue.ComboBoxDepartement->setCurrentIndex(0);
    dialogue.ComboBoxRecherche->setCurrentIndex(0);
    dialogue.EditRecherche->clear();
    dialogue.RafraichirTab();
    // The lists the dialog offers must have something: else say where it is made.
    if (dialogue.ComboBoxMatiere->count() == 0 || dialogue.DBGrid1->rowCount() == 0) {
        const bool aucuneMatiere = !ExisteLigne(QStringLiteral("SELECT code FROM matiere LIMIT 1"));
        QString message;
        if (dialogue.ComboBoxMatiere->count() == 0)
            message = aucuneMatiere ? QStringLiteral("Aucune matière n'est enregistrée : créez les matières dans ") + CheminMenuMatieres
                                          + QLatin1Char('.')
                                    : QStringLiteral("Toutes les matières enregistrées sont déjà enseignées dans cette classe.\r\n"
                                                     "Une autre matière se crée dans ")
                                          + CheminMenuMatieres + QLatin1Char('.');
        else
            message = QStringLiteral("Aucun enseignant n'est enregistré : une matière de la classe a son enseignant.\r\n"
                                     "Enregistrez d'abord les enseignants dans ")
                      + CheminMenuNouveauPersonnel + QLatin1Char('.');
        PlayFailureSound();
        MessageDlg(message, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    dialogue.JvValidateEditGroupe->setValue(1);
    dialogue.JvValidateEditCoefficient->setValue(1);
    TCLangue::LoadComboboxLangue(dialogue.ComboBoxLangue, Session().Annee);
    dialogue.ComboBoxLangue->setCurrentIndex(-1);
    MenuOuverture::Legende(&dialogue, QStringLiteral(" - Paramétrer une matière dans une classe"));
    ShowModal(&dialogue);
    Rafraichirtab();
}

void TParametresParClasse::BitBtnModifierClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (ClasseChoisie().isEmpty() || row < 0) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une matière de la classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    TFormSelectMatiereEnseignant dialogue(this);
    dialogue.Ajout = false;
    dialogue.Trich = QStringLiteral("noms");
    dialogue.Trisens = QStringLiteral("ASC");
    dialogue.NumDepartement = -1;
    TCDepartement::LoadCombobox(dialogue.ComboBoxDepartement, Session().Annee, true);
    dialogue.ComboBoxDepartement->setCurrentIndex(0);
    dialogue.MatriculeEnseignant = ClientDataSet1->FieldByName(QStringLiteral("mat")).AsString();
    dialogue.CodeClasse = ClasseChoisie();
    dialogue.CodeMatiere = ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString();
    dialogue.IDClasseMatiere = ClientDataSet1->FieldByName(QStringLiteral("num_classe_matiere")).AsInteger();
    dialogue.LoadMatiere(dialogue.CodeMatiere);
    dialogue.ComboBoxRecherche->setCurrentIndex(0);
    dialogue.EditRecherche->clear();
    dialogue.RafraichirTab();
    dialogue.JvValidateEditGroupe->setValue(ClientDataSet1->FieldByName(QStringLiteral("groupe")).AsInteger());
    dialogue.JvValidateEditCoefficient->setValue(ClientDataSet1->FieldByName(QStringLiteral("coefficient")).AsFloat());
    TCLangue::LoadComboboxLangue(dialogue.ComboBoxLangue, Session().Annee);
    const int idLangue = ClientDataSet1->FieldByName(QStringLiteral("id_langue")).AsInteger();
    std::unique_ptr<TCLangue> langue(idLangue > 0 ? TCLangue::FindById(Session().Annee, idLangue) : nullptr);
    dialogue.ComboBoxLangue->setCurrentIndex(langue ? dialogue.ComboBoxLangue->findText(langue->GetLibelle(), Qt::MatchExactly) : -1);
    dialogue.SelectionnerEnseignant(dialogue.MatriculeEnseignant);
    MenuOuverture::Legende(&dialogue, QStringLiteral(" - Paramétrer une matière dans une classe"));
    ShowModal(&dialogue);
    Rafraichirtab();
}

void TParametresParClasse::BitBtnRetirerClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (ClasseChoisie().isEmpty() || row < 0) return;
    if (MessageDlg(QStringLiteral("Voulez-vous vraiment retirer cette matière de cette classe ?"), TMsgDlgType::mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    ClientDataSet1->SetRecNo(row + 1);
    const QString matiere = ClientDataSet1->FieldByName(QStringLiteral("codeMatiere")).AsString();
    if (const QString r = RefusRetraitMatiere(ClasseChoisie(), matiere); !r.isEmpty()) {
        PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    RetirerMatiereClasse(ClientDataSet1->FieldByName(QStringLiteral("num_classe_matiere")).AsInteger(), ClasseChoisie(), matiere);
    Rafraichirtab();
}
