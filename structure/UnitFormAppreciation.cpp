#include "UnitFormAppreciation.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "GridList.h"
#include "JournalU.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "UnitDlgAppreciation.h"
#include "UniteCLangue.h"
#include "UniteRegleBandes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("appreciations");
}

QString RefusAppreciation(const TSaisieAppreciation& s, bool Edit)
{
    if (!Edit) {
        if (s.IdLangue == 0) return QStringLiteral("Vous devez choisir une langue.");
        if (const QString r = RegleBandes::RefusBornes(s.Inf, s.Sup); !r.isEmpty()) return r;
    }
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez saisir le code (abréviation).");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez saisir le libellé.");
    if (const QString r = RefusSaisie({{QStringLiteral("Le code de l'appréciation"), s.Code, kTable, QStringLiteral("code"), true},
                                       {QStringLiteral("Le libellé de l'appréciation"), s.Libelle, kTable, QStringLiteral("libelle")}});
        !r.isEmpty())
        return r;
    if (!Edit) return RegleBandes::RefusNouvelleBande(kTable, s.IdLangue, s.Inf, s.Sup);
    return QString();
}

bool AjouterAppreciation(const TSaisieAppreciation& s)
{
    return EcrireEnTransaction(
        [&] {
            // Checked again inside the write: another desk may have added a band meanwhile.
            if (const QString r = RegleBandes::RefusNouvelleBande(kTable, s.IdLangue, s.Inf, s.Sup); !r.isEmpty())
                throw Exception(r);
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup)\n"
                                               "VALUES(:code, :libelle, :langue, :inf, :sup, :inc_sup)"),
                                {{QStringLiteral("code"), s.Code.trimmed()},
                                 {QStringLiteral("libelle"), s.Libelle.trimmed()},
                                 {QStringLiteral("langue"), s.IdLangue},
                                 {QStringLiteral("inf"), s.Inf},
                                 {QStringLiteral("sup"), s.Sup},
                                 {QStringLiteral("inc_sup"), RegleBandes::IncSupEffectif(s.Inf, s.Sup, s.IncSup)
                                                                 ? QStringLiteral("1") : QStringLiteral("0")}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une appréciation.\r\n"));
}

bool ModifierAppreciation(int Id, const QString& Code, const QString& Libelle)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE appreciations SET code = :code, libelle = :libelle WHERE id = :id"),
                                {{QStringLiteral("code"), Code.trimmed()}, {QStringLiteral("libelle"), Libelle.trimmed()},
                                 {QStringLiteral("id"), Id}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une appréciation.\r\n"));
}

bool SupprimerAppreciation(int Id)
{
    try {
        if (const QString r = RegleBandes::RefusSuppression(kTable, Id); !r.isEmpty()) {
            MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
            return false;
        }
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM appreciations WHERE id = :id"),
                                {{QStringLiteral("id"), Id}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la suppression d'une appréciation.\r\n"));
}

TFormParamAppreciation::TFormParamAppreciation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParamAppreciation"));
    auto make = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    ComboBoxLangue = make(new QComboBox(this), "ComboBoxLangue");
    EditCode = make(new QLineEdit(this), "EditCode");
    Majuscules(EditCode);
    EditLibelle = make(new QLineEdit(this), "EditLibelle");
    DBGridAppreciation = CreerGrilleListe(this, "DBGridAppreciation",
                                          {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Inf."),
                                           QStringLiteral("Sup."), QStringLiteral("Sup. Incl. ?"), QStringLiteral("Langue")});
    int c = 0;
    for (int w : {85, 150, 60, 60, 80, 125}) DBGridAppreciation->setColumnWidth(c++, w);
    QHBoxLayout* boutons = CreerBoutonsListe(this, BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer);
    CreerChaineGrille(this, SQLQueryAppreciation, DataSetProviderAppreciation, ClientDataSetAppreciation);

    auto* filtres = new QHBoxLayout;
    filtres->addWidget(new QLabel(QStringLiteral("Langue : "), this));
    filtres->addWidget(ComboBoxLangue, 1);
    filtres->addWidget(new QLabel(QStringLiteral("Code : "), this));
    filtres->addWidget(EditCode);
    filtres->addWidget(new QLabel(QStringLiteral("Libellé : "), this));
    filtres->addWidget(EditLibelle, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtres);
    v->addWidget(DBGridAppreciation, 1);
    v->addLayout(boutons);
    resize(704, 462);

    SuivreGrille(DBGridAppreciation, ClientDataSetAppreciation);
    connect(ComboBoxLangue, &QComboBox::currentIndexChanged, this, [this] { RefreshGrid(); });
    connect(EditCode, &QLineEdit::textChanged, this, [this] { RefreshGrid(); });
    connect(EditLibelle, &QLineEdit::textChanged, this, [this] { RefreshGrid(); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnFermerClick);
}

TFormParamAppreciation::~TFormParamAppreciation()
{
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormParamAppreciation::Preparer()
{
    {
        const QSignalBlocker bloque(ComboBoxLangue);
        TCLangue::LoadComboboxLangue(ComboBoxLangue, Session().Annee);
        ComboBoxLangue->setCurrentIndex(-1);
    }
    EditCode->clear();
    EditLibelle->clear();
    RefreshGrid();
    MenuOuverture::Legende(this, QStringLiteral(" - Paramètres des appréciations."));
}

void TFormParamAppreciation::RefreshGrid()
{
    QStringList conditions;
    QMap<QString, QVariant> params;
    if (const auto* langue = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) {
        conditions << QStringLiteral("L.id = :langue");
        params.insert(QStringLiteral("langue"), langue->GetId());
    }
    if (const QString code = EditCode->text().trimmed().toUpper(); !code.isEmpty()) {
        conditions << QStringLiteral("UPPER(A.code) LIKE :code");
        params.insert(QStringLiteral("code"), MotifDebut(code));
    }
    if (const QString libelle = EditLibelle->text().trimmed().toUpper(); !libelle.isEmpty()) {
        conditions << QStringLiteral("UPPER(A.libelle) LIKE :libelle");
        params.insert(QStringLiteral("libelle"), MotifDebut(libelle));
    }
    QString sql = QStringLiteral(
        "SELECT A.id, A.code, A.libelle, A.inf, A.sup, IF(A.inc_sup = '1', 'Oui', 'Non') AS inc_sup,\n"
        "L.id AS id_langue, L.code AS code_langue, L.libelle AS libelle_langue\n"
        "FROM appreciations A INNER JOIN langue L ON L.id = A.id_langue");
    if (!conditions.isEmpty()) sql += QStringLiteral("\nWHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral("\nORDER BY L.code ASC, A.inf ASC");
    OuvrirListe(SQLQueryAppreciation, ClientDataSetAppreciation, sql, params);
    AfficherLignes(DBGridAppreciation, ClientDataSetAppreciation,
                  {QStringLiteral("code"), QStringLiteral("libelle"), QStringLiteral("inf"), QStringLiteral("sup"),
                   QStringLiteral("inc_sup"), QStringLiteral("libelle_langue")},
                  [](const QString& champ, const QVariant& v) {
                      if (champ == QLatin1String("inf") || champ == QLatin1String("sup"))
                          return QLocale().toString(v.toDouble(), 'f', 2);
                      return v.toString();
                  });
}

void TFormParamAppreciation::BitBtnNouveauClick()
{
    TFormDlgAppreciation dlg(this);
    dlg.Liste = this;
    dlg.Edit = false;
    {
        const QSignalBlocker bloque(dlg.ComboBoxLangue);
        TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
        dlg.ComboBoxLangue->setCurrentIndex(-1);
    }
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Nouvelle appréciation"));
    ShowModal(&dlg);
}

void TFormParamAppreciation::BitBtnModifierClick()
{
    if (ClientDataSetAppreciation->IsEmpty()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner une ligne"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TClientDataSet* d = ClientDataSetAppreciation;
    TFormDlgAppreciation dlg(this);
    dlg.Liste = this;
    dlg.Edit = true;
    dlg.Id = d->FieldByName(QStringLiteral("id")).AsInteger();
    TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
    dlg.ComboBoxLangue->setCurrentIndex(dlg.ComboBoxLangue->findText(d->FieldByName(QStringLiteral("libelle_langue")).AsString()));
    dlg.EditCode->setText(d->FieldByName(QStringLiteral("code")).AsString());
    dlg.EditLibelle->setText(d->FieldByName(QStringLiteral("libelle")).AsString());
    TFormDlgAppreciation::SetBorne(dlg.JvValidateEditInf, d->FieldByName(QStringLiteral("inf")).AsFloat());
    TFormDlgAppreciation::SetBorne(dlg.JvValidateEditSup, d->FieldByName(QStringLiteral("sup")).AsFloat());
    dlg.CheckBox1->setChecked(d->FieldByName(QStringLiteral("inc_sup")).AsString() == QLatin1String("Oui"));
    dlg.CheckBox1->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.ComboBoxLangue, dlg.JvValidateEditInf, dlg.JvValidateEditSup})
        w->setEnabled(false);
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Modification d'une appréciation"));
    ShowModal(&dlg);
}

void TFormParamAppreciation::BitBtnSupprimerClick()
{
    if (ClientDataSetAppreciation->IsEmpty()) return;
    if (SupprimerAppreciation(ClientDataSetAppreciation->FieldByName(QStringLiteral("id")).AsInteger())) RefreshGrid();
}

void RegisterAppreciation()
{
    MenuRegistry::Register(QStringLiteral("Apprciationdesnotesetmoyennes1"), [](const TMenuContext& context) {
        TFormParamAppreciation form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
