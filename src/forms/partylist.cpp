#include "forms/partylist.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>

namespace forms {

PartyList::PartyList(QLineEdit* box)
    : QObject(box)
    , m_box(box)
    , m_completer(new QCompleter(this))
    , m_model(new QStringListModel(this))
{
    m_completer->setModel(m_model);
    // Every entry as given, in its order: the lookup has matched them already.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(EarlierParties::MostOffers);
    // Attached to the box without being its completer, so that the box's text stays what the
    // clerk typed until an entry is chosen.
    m_completer->setWidget(box);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
        [this](const QModelIndex& index) {
            if (index.row() >= 0 && index.row() < m_offers.size())
                emit chosen(m_offers.at(index.row()).party);
        });
}

void PartyList::setOffers(const QList<EarlierParties::Offer>& offers)
{
    m_offers = offers;
    QStringList lines;
    for (const EarlierParties::Offer& o : offers)
        lines.append(o.shown);
    // A key typed often leaves the ten offers as they were: resetting the model then would only
    // lay the open list out again.
    if (lines != m_model->stringList())
        m_model->setStringList(lines);
    if (isOpen()) {
        if (offers.isEmpty())
            m_completer->popup()->hide();
        else
            m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    }
}

bool PartyList::open()
{
    if (m_offers.isEmpty())
        return false;
    // As wide as the box and the widest entry, under the box.
    QAbstractItemView* popup = m_completer->popup();
    QRect under = m_box->rect();
    under.setWidth(
        qMax(m_box->width(), popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width()));
    m_completer->complete(under);
    popup->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    return true;
}

bool PartyList::isOpen() const
{
    return m_completer->popup()->isVisible();
}

} // namespace forms
