// The values of the order form at the moment of a command, as a plain struct, so that the order
// check, the order file and the printout are pure functions that tests can run without widgets.
// The order form takes it (frmmain::takeSnapshot); members are named after the controls they come
// from, and orderfields.h lists them with what each is for. Nothing keeps a snapshot afterwards.
#pragma once

#include <QString>
#include <QStringList>

struct OrderSnapshot
{
    QString txtSENDate, txtSENTime, txtSENCustomer, txtSENAddress, txtSENCity, txtSENState, txtSENZip,
        txtSENHomePH, txtSENWorkPH;
    QString txtPAYccnumber, txtPAYexpdate;
    int cmbcontacttypeListIndex = -1;
    QString cmbcontacttypeText;
    int cmbPAYWireListIndex = -1;
    QString cmbPAYWireText;
    QString txtPAYFloristName, txtPAYFloristCity, txtPAYFloristPH, txtPAYPersonSpoke, txtPAYFloristNumber;
    // The name of the chosen occasion option ("OptCAR3"), empty when none is chosen.
    QString occasion;
    QString txtDELDevliverto, txtDELAddress, txtDELCity, txtDELState, txtDELZip, txtDELHomePH, txtDELWorkPH,
        txtDELDTime, txtDELDDate, txtDELSpecial, txtDELDirections;
    int chkADDDiscountValue = 0;
    QString txtADDDiscount, txtADDdeliverycharge, txtADDRelaycharge;
    QString lblADDSubtotalresultCaption;
    int chkADDtaxfreeValue = 0;
    QString lblADDTaxresultCaption;
    QString txtADDTotal;
    QStringList List1, List2;
    // Multi-line texts, with "\n" between their lines.
    QString txtCARCard, txtCAROther;
};
