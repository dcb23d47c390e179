#pragma once
// The class picker: the school's classes with a search by code, label or level, and on the class
// picked (double-click or Enter) the action of its call mode. The actions of this version:
//   7 absences summary, 9 subjects taught, 10 promoted, 11 repeating, 12 excluded, 13 resigned
//   students (printed, or exported when "Exporter Vers Excel" is ticked), 14 class-council
//   decisions.
// The picker writes nothing. Each action is the opener registered with the menu registry under
// TSelectCls::CleAction(mode) by the unit that owns its printout; it receives the picker as owner
// and the class picked in its parameters (TChoixClasse::Params). A new mode is one more action
// registered under its key and a menu item that opens the picker with TSelectCls::Ouvrir; a mode
// whose action is not there says so.

#include "MenuRegistry.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

// The class picked, as a mode's action receives it.
struct TChoixClasse {
    QString Code, Libelle, CodeNiveau;
    int OrdreNiveau = 0;
    bool Examen = false;        // the class's level ends with an exam
    bool ExamenRequis = false;  // ... required for promotion (ex_req_pro "1")
    bool Apercu = true;         // "Aperçu" ticked
    bool ExportExcel = false;   // "Exporter Vers Excel" shown and ticked

    QVariantMap Params() const;
    static TChoixClasse De(const TMenuContext& context);
};

class TSelectCls : public QDialog {
    Q_OBJECT
public:
    explicit TSelectCls(QWidget* owner = nullptr);
    ~TSelectCls() override;

    quint8 Appel = 0;  // the call mode
    QString Trich;     // sort column: "code" or "lib"
    QString Trisens;   // "asc" or "desc"

    QGroupBox* RadioGroup1;  // "Critère de recherche": "Code" (0), "Libellé" (1), "Niveau" (2)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;
    QComboBox* ComboBoxNiveau;
    QTableWidget* dbgrid1;
    QPushButton* BitBtn4;
    QCheckBox* CheckBox1;                 // "Aperçu"
    QCheckBox* CheckBoxExportVersExcel;  // "Exporter Vers Excel"
    std::unique_ptr<TClientDataSet> ClientDataSet1;

    static const QStringList GridFields;  // code, lib

    // The registry key of the action of a call mode.
    static QString CleAction(int mode);
    // Prepares the picker for a mode: sort by label, ascending; the export box shown or not; the
    // levels loaded; criterion "Libellé" with an empty search; the caption.
    void InitData(quint8 mode, bool ChechBoxVisible);
    // Opens the picker in a mode, modally; a mode without its action says so instead.
    static void Ouvrir(QWidget* owner, quint8 mode, bool ChechBoxVisible);

    int ItemIndex() const;
    void RadioGroup1Click(int index);
    void Rafraichirtab();
    void Dbgrid1TitleClick(const QString& FieldName);
    // Runs the action of the call mode on a row of the grid (from 0; -1: the current row); an
    // empty grid does nothing.
    void DBGrid1DblClick(int row = -1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool pret_ = false;
};
