#pragma once
// The editor of a series: its name. A new series leaves the editor open, emptied, for the next
// one; a changed series closes it.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFormSerie;
class TGardeSaisie;

class TEditSerieEditSerie : public QDialog {
    Q_OBJECT
public:
    explicit TEditSerieEditSerie(QWidget* owner = nullptr);
    ~TEditSerieEditSerie() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    bool Edit = false;            // false: a new series; true: the series Id is changed
    int Id = 0;
    QString NomLu;                // its name as the list showed it
    TFormSerie* Liste = nullptr;  // the series list, refreshed after a save

    QLineEdit* Edit1;      // "Nom :" (upper case)
    QPushButton* BitBtn1;  // "&Enregistrer"
    QPushButton* BitBtn2;  // "&Fermer"

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};
