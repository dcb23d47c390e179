#include "departementU.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "GridList.h"
#include "JournalU.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "enregdeptU.h"
#include "enregpersU.h"
#include "listpersU.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

std::function<bool(QWidget*, QString&, QString&)> TFormDepartement::ChoisirAnimateur;

namespace {
const QString kDroit = QStringLiteral("GESTION_PERSONNEL");
QVariant OuNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}
} // namespace

QString RefusDepartement(const QString& Nom, int NumModifie)
{
    if (Nom.isEmpty()) return QStringLiteral("Veuillez saisir le nom du département");
    if (const QString r = RefusSaisie({{QStringLiteral("Le nom du département"), Nom, QStringLiteral("departement"), QStringLiteral("nom")}});
        !r.isEmpty())
        return r;
    const TDoublon doublon = ChercherDoublon(QStringLiteral("SELECT num, nom FROM departement"),
                                             [NumModifie](const QVariant& num) { return num.toInt() == NumModifie; }, Nom);
    return doublon != TDoublon::Aucun ? QStringLiteral("Il existe un département portant ce nom.") : QString();
}

int AjouterDepartement(const QString& Nom, const QString& Animateur, const QString& prefixeErreur)
{
    TTQDataModule* dm = TQDataModule;
    int num = 0;
    const bool ok = EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("INSERT INTO departement(nom, animateur_pedagogique) VALUES(:nom, :animateur)"),
                                {{QStringLiteral("nom"), Nom.trimmed()}, {QStringLiteral("animateur"), OuNull(Animateur)}});
            TTQDataModule::OpenChain(dm->SQLQueryDonnees3, dm->ClientDataSetDonnees3,
                                     QStringLiteral("SELECT LAST_INSERT_ID() AS num"));
            num = dm->ClientDataSetDonnees3->FieldByName(QStringLiteral("num")).AsInteger();
            dm->ClientDataSetDonnees3->Close();
        },
        {}, false, prefixeErreur);
    dm->CloseAllDataSet();
    return ok ? num : 0;
}

bool ModifierDepartement(int Num, const QString& Nom, const QString& Animateur)
{
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE departement SET nom = :nom, animateur_pedagogique = :animateur WHERE num = :num"),
                            {{QStringLiteral("nom"), Nom}, {QStringLiteral("animateur"), OuNull(Animateur)},
                             {QStringLiteral("num"), Num}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

QString RefusSuppressionDepartement(int Num)
{
    auto existe = [Num](const QString& sql) { return ExisteLigne(sql, {{QStringLiteral("num"), Num}}); };
    if (existe(QStringLiteral("SELECT mat FROM personnel WHERE dept = :num LIMIT 1")))
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants appartenant à ce département.");
    if (existe(QStringLiteral("SELECT id FROM lecon WHERE id_departement = :num LIMIT 1")))
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des leçons non supprimées dans ce département.");
    return QString();
}

bool SupprimerDepartement(int Num)
{
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM departement WHERE num = :num"),
                            {{QStringLiteral("num"), Num}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

TFormDepartement::TFormDepartement(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormDepartement"));
    auto make = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    Edit1->setMaxLength(40);
    Majuscules(Edit1);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Nom")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("&Nouveau"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Modifier"));
    BitBtn5 = CreerBouton(this, "BitBtn5", QStringLiteral("&Supprimer"));
    BitBtn6 = CreerBouton(this, "BitBtn6", QStringLiteral("&Fermer"));

    Panel1 = make(new QWidget(this), "Panel1");
    Edit2 = make(new QLineEdit(Panel1), "Edit2");
    EditAnimateurPedagogique = make(new QLineEdit(Panel1), "EditAnimateurPedagogique");
    EditAnimateurPedagogique->setReadOnly(true);
    EditAnimateurPedagogique->installEventFilter(this);
    BitBtn9 = CreerBouton(Panel1, "BitBtn9", QStringLiteral("..."));
    BitBtn9->setFixedWidth(32);
    CreerBoutonsPanneau(Panel1, BitBtn1, BitBtn7, BitBtn2, "BitBtn1", "BitBtn7", "BitBtn2");
    auto* animateur = new QHBoxLayout;
    animateur->addWidget(EditAnimateurPedagogique, 1);
    animateur->addWidget(BitBtn9);
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Nom :"), Edit2);
    champs->addRow(QStringLiteral("Animateur pédagogique :"), animateur);
    DisposerPanneau(Panel1, champs, {BitBtn1, BitBtn7, BitBtn2});
    Panel1->hide();

    CreerChaineGrille(this, SQLQuery1, DataSetProvider1, ClientDataSet1);

    auto* v = new QVBoxLayout(this);
    v->addWidget(recherche);
    v->addWidget(DBGrid1, 1);
    QHBoxLayout* boutons = RangeeBoutons({BitBtn3, BitBtn4, BitBtn5}, BitBtn6);
    v->addLayout(boutons);
    v->addWidget(Panel1);
    resize(450, 431);

    SuivreGrille(DBGrid1, ClientDataSet1);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Rafraichirtab(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int) { DBGrid1TitleClick(QStringLiteral("nom")); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFormDepartement::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormDepartement::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormDepartement::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormDepartement::BitBtn6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormDepartement::BitBtn1Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormDepartement::BitBtn7Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDepartement::BitBtn2Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormDepartement::BitBtn9Click);
}

TFormDepartement::~TFormDepartement()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

bool TFormDepartement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditAnimateurPedagogique && event->type() == QEvent::MouseButtonRelease
        && EditAnimateurPedagogique->isEnabled())
        BitBtn9Click();
    return QDialog::eventFilter(watched, event);
}

void TFormDepartement::Preparer()
{
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("nom");
    Edit2->clear();
    const bool ecrire = Session().CanWrite(kDroit);
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(ecrire);
    Edit1->clear();
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des départements d'enseignement"));
    Rafraichirtab();
}

void TFormDepartement::Rafraichirtab()
{
    QString sql = QStringLiteral(
        "SELECT d.num, d.nom, d.animateur_pedagogique,\n"
        "IF(d.animateur_pedagogique IS NULL, '', CONCAT(d.animateur_pedagogique, ' -- ', IFNULL(p.nom, ''), ' ', "
        "IFNULL(p.pnom, ''))) AS enseignant\n"
        "FROM departement d LEFT JOIN personne p ON p.mat = d.animateur_pedagogique");
    QMap<QString, QVariant> params;
    const QString texte = Edit1->text();
    if (!texte.isEmpty()) {
        // A text that fills the whole field is a complete name.
        if (texte.size() >= 40) {
            sql += QStringLiteral(" WHERE UPPER(d.nom) = :texte");
            params.insert(QStringLiteral("texte"), texte);
        } else {
            sql += QStringLiteral(" WHERE UPPER(d.nom) LIKE :texte");
            params.insert(QStringLiteral("texte"), MotifContient(texte));
        }
    }
    sql += QStringLiteral(" ORDER BY d.nom ") + (Trisens == QLatin1String("desc") ? QStringLiteral("DESC") : QStringLiteral("ASC"))
           + QStringLiteral(", d.num ASC");
    OuvrirListe(SQLQuery1, ClientDataSet1, sql, params);
    AfficherLignes(DBGrid1, ClientDataSet1, {QStringLiteral("nom")});
}

void TFormDepartement::DBGrid1TitleClick(const QString& FieldName)
{
    if (FieldName != QLatin1String("nom")) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

void TFormDepartement::ModeEdition(bool edition)
{
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn3, BitBtn4, BitBtn5, BitBtn6, Edit1, DBGrid1})
        w->setEnabled(!edition);
    if (!edition) {
        const bool ecrire = Session().CanWrite(kDroit);
        for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(ecrire);
    }
    Panel1->setVisible(edition);
    resize(width(), edition ? 565 : 431);
    CenterForm(this);
}

void TFormDepartement::BitBtn3Click()
{
    MatriculeEnseignant.clear();
    EditAnimateurPedagogique->clear();
    ModeEdition(true);
    Edit2->setFocus();
    Bouton = 0;
    name.clear();
}

void TFormDepartement::BitBtn4Click()
{
    if (ClientDataSet1->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    name = ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString();
    No = ClientDataSet1->FieldByName(QStringLiteral("num")).AsInteger();
    if (ClientDataSet1->FieldByName(QStringLiteral("animateur_pedagogique")).IsNull()) {
        EditAnimateurPedagogique->clear();
        MatriculeEnseignant.clear();
    } else {
        EditAnimateurPedagogique->setText(ClientDataSet1->FieldByName(QStringLiteral("enseignant")).AsString());
        MatriculeEnseignant = ClientDataSet1->FieldByName(QStringLiteral("animateur_pedagogique")).AsString();
    }
    Edit2->setText(name);
    ModeEdition(true);
    Edit2->setFocus();
    Bouton = 1;
}

void TFormDepartement::BitBtn1Click()
{
    const bool ajout = Bouton == 0;
    if (!ControleAccepte([&] { return RefusDepartement(Edit2->text(), ajout ? 0 : No); },
                         ajout || Edit2->text().isEmpty() ? TMsgDlgType::mtWarning : TMsgDlgType::mtError))
        return;
    if (ajout) {
        if (AjouterDepartement(Edit2->text(), MatriculeEnseignant, MessageOperationAnnulee) == 0) return;
        Rafraichirtab();
        Edit2->clear();
        Edit2->setFocus();
    } else {
        if (!ModifierDepartement(No, Edit2->text(), MatriculeEnseignant)) return;
        Edit2->clear();
        ModeEdition(false);
        Rafraichirtab();
    }
}

void TFormDepartement::BitBtn7Click()
{
    Edit2->setText(name);
}

void TFormDepartement::BitBtn2Click()
{
    Edit2->clear();
    ModeEdition(false);
    Rafraichirtab();
}

void TFormDepartement::BitBtn9Click()
{
    if (!ChoisirAnimateur) {
        MessageDlg(QStringLiteral("La liste des enseignants n'est pas disponible dans cette version."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    QString matricule, texte;
    if (!ChoisirAnimateur(this, matricule, texte)) return;
    MatriculeEnseignant = matricule;
    EditAnimateurPedagogique->setText(texte);
}

void TFormDepartement::BitBtn5Click()
{
    if (SupprimerLigne<int>(ClientDataSet1, {.Champ = QStringLiteral("num"), .Aucune = QStringLiteral("Aucune ligne sélectionnée.")},
                            RefusSuppressionDepartement, SupprimerDepartement))
        Rafraichirtab();
}

void RegisterDepartement()
{
    // The leader is picked from the teacher list; the staff entry form adds a department here.
    TFormDepartement::ChoisirAnimateur = [](QWidget* owner, QString& matricule, QString& texte) {
        return TListeEnseignantsForm::Choisir(owner, 6, matricule, texte);
    };
    TEnregPers::NouveauDepartement = AjouterDepartementDepuisPersonnel;
    MenuRegistry::Register(QStringLiteral("FichierDepartementMenuItem"), [](const TMenuContext& context) {
        TFormDepartement form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
