// The order form's lists of earlier senders and recipients: what is typed into the customer box,
// the sender's phones and "Deliver to" is looked up among the earlier orders, the status bar says
// how many match, and Down opens the list. Choosing fills the sender block (never the card, the
// contact type, the items or the delivery) or the recipient block (never the delivery date, time
// or special instructions), as the clerk would type it.
#include "forms/frmmain.h"

#include "forms/partylist.h"
#include "modules/orderindex.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThreadPool>

#include <QStatusBar>
#include <malloc.h>
#include <memory>

namespace forms {

using EarlierParties::Offer;
using EarlierParties::Party;

void frmmain::setUpEarlierParties()
{
    m_senderByName = new PartyList(txtSENCustomer);
    m_senderByHomePhone = new PartyList(txtSENHomePH);
    m_senderByWorkPhone = new PartyList(txtSENWorkPH);
    m_recipientByName = new PartyList(txtDELDevliverto);
    for (PartyList* list : { m_senderByName, m_senderByHomePhone, m_senderByWorkPhone })
        connect(list, &PartyList::chosen, this, &frmmain::fillSender);
    connect(m_recipientByName, &PartyList::chosen, this, &frmmain::fillRecipient);
    for (QLineEdit* box : { txtSENCustomer, txtSENHomePH, txtSENWorkPH, txtDELDevliverto })
        connect(box, &QLineEdit::textEdited, this, [this, box] { offerEarlierParties(box); });
    connect(&m_session.index(), &orderindex::OrderIndex::changed, this, &frmmain::prepareEarlierParties);
}

void frmmain::setEarlierOrders(const QList<EarlierParties::EarlierOrder>& orders)
{
    ++m_earlierGeneration;
    m_earlierParties = EarlierParties::Lookup(orders);
}

// The lookup is prepared away from the user-interface thread (some 60 ms for 20,000 orders:
// bench/bench_lookup) and takes the place of the one before once it is ready; until then the
// one before serves.
void frmmain::prepareEarlierParties()
{
    // A copy of the index's records shares them: nothing is copied unless the index changes
    // meanwhile, and then only the records' handles.
    const QList<orderindex::Record> records = m_session.index().store().records();
    const int generation = ++m_earlierGeneration;
    const QPointer<frmmain> form(this);
    QThreadPool::globalInstance()->start([form, records, generation] {
        auto lookup = std::make_shared<const EarlierParties::Lookup>(records);
        // What preparing it freed goes back to the system (this worker's arena keeps it otherwise).
        ::malloc_trim(0);
        QMetaObject::invokeMethod(
            qApp,
            [form, lookup, generation] {
                if (form && form->m_earlierGeneration == generation)
                    form->m_earlierParties = *lookup;
            },
            Qt::QueuedConnection);
    });
}

PartyList* frmmain::partyListOf(QObject* box) const
{
    if (box == txtSENCustomer)
        return m_senderByName;
    if (box == txtSENHomePH)
        return m_senderByHomePhone;
    if (box == txtSENWorkPH)
        return m_senderByWorkPhone;
    if (box == txtDELDevliverto)
        return m_recipientByName;
    return nullptr;
}

void frmmain::offerEarlierParties(QLineEdit* box)
{
    PartyList* list = partyListOf(box);
    QList<Offer> offers;
    const QString typed = box->text();
    if (box == txtSENCustomer)
        offers = m_earlierParties.sendersByName(typed);
    else if (box == txtDELDevliverto)
        offers = m_earlierParties.recipientsByName(
            typed, txtSENCustomer->text(), txtSENHomePH->text(), txtSENWorkPH->text());
    else
        offers = m_earlierParties.sendersByPhone(typed);
    list->setOffers(offers);
    if (offers.isEmpty()) {
        statusBar()->clearMessage();
        return;
    }
    const bool recipients = box == txtDELDevliverto;
    const QString kind = offers.size() == 1
        ? (recipients ? QStringLiteral("recipient") : QStringLiteral("sender"))
        : (recipients ? QStringLiteral("recipients") : QStringLiteral("senders"));
    showPassingStatus(QStringLiteral("Down: %1 earlier %2").arg(offers.size()).arg(kind));
}

bool frmmain::openPartyList(QObject* box, QEvent* event)
{
    PartyList* list = partyListOf(box);
    if (!list || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && !list->isOpen()
        && list->open();
}

void frmmain::closePartyOffers(QObject* box)
{
    if (PartyList* list = partyListOf(box); list && !list->isOpen()) {
        list->setOffers({});
        statusBar()->clearMessage();
    }
}

void frmmain::fillSender(const Party& sender)
{
    const std::pair<QLineEdit*, QString> fields[] = {
        { txtSENCustomer, sender.name },
        { txtSENAddress, sender.address },
        { txtSENCity, sender.city },
        { txtSENState, sender.state },
        { txtSENZip, sender.zip },
        { txtSENHomePH, sender.homePhone },
        { txtSENWorkPH, sender.workPhone },
    };
    for (const auto& [box, text] : fields)
        box->setText(text);
    statusBar()->clearMessage();
    txtPAYccnumber->setFocus(Qt::OtherFocusReason);
}

void frmmain::fillRecipient(const Party& recipient)
{
    const std::pair<QLineEdit*, QString> fields[] = {
        { txtDELDevliverto, recipient.name },
        { txtDELAddress, recipient.address },
        { txtDELCity, recipient.city },
        { txtDELState, recipient.state },
        { txtDELZip, recipient.zip },
        { txtDELHomePH, recipient.homePhone },
        { txtDELWorkPH, recipient.workPhone },
        { txtDELDirections, recipient.directions },
    };
    for (const auto& [box, text] : fields)
        box->setText(text);
    statusBar()->clearMessage();
    txtDELDTime->setFocus(Qt::OtherFocusReason);
}

} // namespace forms
