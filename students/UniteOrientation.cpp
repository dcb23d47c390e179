#include "UniteOrientation.h"

#include "Database.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FicheEleveU.h"
#include "JournalU.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UniteCSerie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormOrientation::TFormOrientation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormOrientation"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxSerie = named(new QComboBox(this), "ComboBoxSerie");
    ComboBoxSection = named(new QComboBox(this), "ComboBoxSection");
    ComboBoxNiveau = named(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = named(new QComboBox(this), "ComboBoxClasse");
    CheckBoxElevesEnRegleUniquement =
        named(new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this), "CheckBoxElevesEnRegleUniquement");
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckListBoxEleves = named(new QListWidget(this), "CheckListBoxEleves");
    // The item texts are padded columns.
    CheckListBoxEleves->setFont(QFont(QStringLiteral("Monospace")));
    BitBtnEditeFiche = named(new QPushButton(QStringLiteral("&Enregistrer"), this), "BitBtnEditeFiche");
    BitBtnFermer = named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtnFermer");

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Orientation :"), ComboBoxSerie);
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QString(), CheckBoxElevesEnRegleUniquement);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtnEditeFiche);
    b->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(CheckListBoxEleves, 1);
    v->addLayout(b);
    resize(900, 600);

    auto garde = [this](void (TFormOrientation::*handler)()) { return GardeEleve(this, handler, &chargement_); };
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::ComboBoxSectionChange));
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::ComboBoxNiveauChange));
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::RefreshCheckListBoxEleves));
    connect(ComboBoxSerie, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::RefreshCheckListBoxEleves));
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, garde(&TFormOrientation::RefreshCheckListBoxEleves));
    connect(BitBtnEditeFiche, &QPushButton::clicked, this, garde(&TFormOrientation::BitBtnEditeFicheClick));
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::close);
}

TFormOrientation::~TFormOrientation()
{
    // Emptying the lists is no change of the user's.
    chargement_ = true;
    FreeItemObjects(CheckListBoxEleves);
    FreeComboboxObjects(ComboBoxClasse);
    FreeComboboxObjects(ComboBoxNiveau);
    FreeComboboxObjects(ComboBoxSection);
    FreeComboboxObjects(ComboBoxSerie);
}

bool TFormOrientation::Preparer()
{
    const QString annee = Session().Annee;
    chargement_ = true;
    TCSerie::LoadComboboxSerie(ComboBoxSerie, annee);
    ComboBoxSerie->setCurrentIndex(ComboBoxSerie->count() > 0 ? 0 : -1);
    if (ComboBoxSerie->count() == 0) {
        chargement_ = false;
        ShowMessage(QStringLiteral("Veuillez d'abord enregistrer les séries"));
        return false;
    }
    TCSection::LoadCombobox(ComboBoxSection, annee, false);
    ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
    chargement_ = false;
    ComboBoxSectionChange();
    setWindowTitle(QStringLiteral("Orientation des élèves"));
    return true;
}

void TFormOrientation::Ouvrir(QWidget* owner)
{
    TFormOrientation form(owner);
    if (!form.Preparer()) return;
    ShowModal(&form);
}

void TFormOrientation::ComboBoxSectionChange()
{
    chargement_ = true;
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    if (!section) {
        FreeComboboxObjects(ComboBoxNiveau);
        FreeComboboxObjects(ComboBoxClasse);
    } else {
        TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, Session().Annee, section->GetId());
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    }
    chargement_ = false;
    ComboBoxNiveauChange();
}

void TFormOrientation::ComboBoxNiveauChange()
{
    chargement_ = true;
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau) {
        FreeComboboxObjects(ComboBoxClasse);
    } else {
        TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, niveau->GetCode(), true);
    }
    chargement_ = false;
    RefreshCheckListBoxEleves();
}

void TFormOrientation::RefreshCheckListBoxEleves()
{
    FreeItemObjects(CheckListBoxEleves);
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    auto* serie = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex());
    // Without a level (a section that has none) or a series there is nobody to list.
    if (!niveau || !serie) return;
    QStringList sql{QStringLiteral("SELECT P.mat, P.nom, P.pnom, E.dnais, E.lnais, E.mat_nationnal AS IdUnique,  E.en_regle, E.sexe, "
                                   "E.redoublant, E.orientation_serie"),
                    QStringLiteral("FROM personne P INNER JOIN eleve E ON (E.mat = P.mat AND E.exclu = '0')"),
                    QStringLiteral("INNER JOIN Classe C ON (C.code = E.idclasse AND C.niv = :niveau)")};
    QMap<QString, QVariant> p{{QStringLiteral("niveau"), niveau->GetCode()}};
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (ComboBoxClasse->currentIndex() > 0 && classe) {
        sql << QStringLiteral("WHERE E.idclasse = :classe");
        p.insert(QStringLiteral("classe"), classe->GetCode());
        if (CheckBoxElevesEnRegleUniquement->isChecked()) sql << QStringLiteral("AND E.en_regle = '1' ");
    } else if (CheckBoxElevesEnRegleUniquement->isChecked()) {
        sql << QStringLiteral("WHERE E.en_regle = '1' ");
    }
    sql << QStringLiteral("ORDER BY nom ASC, pnom ASC");
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, sql.join(QLatin1Char('\n')), p);
    for (d->First(); !d->Eof(); d->Next()) {
        auto s = [d](const char* f) { return d->FieldByName(QLatin1String(f)).AsString(); };
        const TField dn = d->FieldByName(QStringLiteral("dnais"));
        const QDate dnais = dn.IsNull() ? QDate() : dn.AsDate();
        auto* eleve = new TCEleve(s("IdUnique"), s("mat"), s("nom"), s("pnom"), s("redoublant"), s("en_regle"), s("sexe"), s("lnais"), dnais);
        const QString texte = QStringLiteral("%1 - %2 - %3")
                                  .arg(s("mat"), -7)
                                  .arg(s("nom") + QLatin1Char(' ') + s("pnom"), -50)
                                  .arg(QStringLiteral("Né(e) le ") + DateCourte(dnais)
                                           + QStringLiteral(" à ") + s("lnais"),
                                       -40);
        AddItemObject(CheckListBoxEleves, texte, eleve, true);
        const TField o = d->FieldByName(QStringLiteral("orientation_serie"));
        CheckListBoxEleves->item(CheckListBoxEleves->count() - 1)
            ->setCheckState(!o.IsNull() && o.AsInteger() == serie->GetNum() ? Qt::Checked : Qt::Unchecked);
    }
    d->Close();
}

void TFormOrientation::BitBtnEditeFicheClick()
{
    auto* serie = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex());
    if (ComboBoxSerie->count() == 0 || !serie) {
        MessageDlg(QStringLiteral("Vous devez sélectionner la série."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (MessageDlg(QStringLiteral("Confirmez-vous l'orientation des élèves sélectionnés?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    QStringList coches, decoches;  // matricules of the checked and unchecked students
    for (int i = 0; i < CheckListBoxEleves->count(); ++i) {
        auto* eleve = ItemObjectAs<TCEleve>(CheckListBoxEleves, i);
        if (!eleve) continue;
        (CheckListBoxEleves->item(i)->checkState() == Qt::Checked ? coches : decoches) << eleve->GetMatricule();
    }
    const int num = serie->GetNum();
    const QString nomSerie = serie->GetNom();
    const QString login = Session().Login;
    const QString domaine = QStringLiteral("Gestion des eleves");
    // The journal names the matricules quoted.
    auto journal = [](const QStringList& matricules) {
        QStringList quotes;
        for (const QString& m : matricules) quotes << QuotedStr(m);
        return quotes.join(QStringLiteral(", "));
    };
    EcrireEnTransaction(
        [&] {
            TTQDataModule* dm = TQDataModule;
            if (!coches.isEmpty()) {
                QMap<QString, QVariant> p{{QStringLiteral("orientation_serie"), num}};
                TTQDataModule::Exec(dm->SQLQuery1,
                                    QStringLiteral("UPDATE eleve SET `orientation_serie` = :orientation_serie\nWHERE mat IN (")
                                        + InListe(coches, p, QStringLiteral("m")) + QLatin1Char(')'),
                                    p);
            }
            // An unchecked student oriented to another series keeps that orientation.
            if (!decoches.isEmpty()) {
                QMap<QString, QVariant> p{{QStringLiteral("orientation_serie"), num}};
                TTQDataModule::Exec(dm->SQLQuery2,
                                    QStringLiteral("UPDATE eleve SET `orientation_serie` = null\nWHERE orientation_serie = "
                                                   ":orientation_serie AND mat IN (")
                                        + InListe(decoches, p, QStringLiteral("m")) + QStringLiteral(") "),
                                    p);
            }
            EcrireLigneJournal({login,
                                QStringLiteral("Orientation des élèves de matricule  ") + journal(coches)
                                    + QStringLiteral(" Definie à ") + nomSerie,
                                QStringLiteral("Modification"), domaine});
        },
        {login, QStringLiteral("Annulation de l'orientation des élèves de matricule  ") + journal(decoches),
         QStringLiteral("Modification"), domaine},
        false, QStringLiteral("Une erreur est survenue : \r\n"));
}
