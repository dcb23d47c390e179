#pragma once
// The level picker: the school's levels that have classes, and on the level picked (double-click
// or Enter) the action of its call mode. The actions of this version: 4 promoted, 5 repeating,
// 6 excluded, 7 resigned students of the level (printed, or exported when "Exporter vers Excel"
// is ticked), 8 the class-council decisions of every class of the level, computed and stored.
// As in the class picker, each action is the opener registered under TSelectNiv::CleAction(mode);
// it receives the picker as owner and the level picked in its parameters (TChoixNiveau::Params).

#include "MenuRegistry.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QPushButton;
class QTableWidget;
class TClientDataSet;

// The level picked, as a mode's action receives it.
struct TChoixNiveau {
    QString Code, Nom;
    int Ordre = 0;
    bool Apercu = true;
    bool ExportExcel = false;

    QVariantMap Params() const;
    static TChoixNiveau De(const TMenuContext& context);
};

class TSelectNiv : public QDialog {
    Q_OBJECT
public:
    explicit TSelectNiv(QWidget* owner = nullptr);
    ~TSelectNiv() override;

    quint8 Appel = 0;  // the call mode

    QTableWidget* dbgrid1;
    QPushButton* BitBtn4;
    QCheckBox* CheckBox1;                 // "Aperçu"
    QCheckBox* CheckBoxExportVersExcel;  // "Exporter vers Excel"
    std::unique_ptr<TClientDataSet> ClientDataSet1;

    static const QStringList GridFields;  // code, nom, classe

    static QString CleAction(int mode);
    // Prepares the picker for a mode (levels read, caption; the export box shown for the lists,
    // "Aperçu" hidden for the decisions) and shows it modally; a mode without its action says so.
    static void Ouvrir(QWidget* owner, quint8 mode);
    void Preparer(quint8 mode);

    void Rafraichirtab();
    void Dbgrid1DblClick(int row = -1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
