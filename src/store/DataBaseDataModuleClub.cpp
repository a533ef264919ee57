#include "store/DataBaseDataModule.h"

#include "platform/DatabaseQuery.h"

// The club row's own columns, read straight from tblClub: GetClub joins the city and
// country and gives their names, and leaves the stamp out.

QString TDataBaseDataModule::GetClubTimestamp(int clubId) {
    TDatabaseQuery query(m_engine,
                         QStringLiteral("SELECT clubtimestamp FROM tblClub WHERE clubid=?"),
                         {clubId});
    QString stamp;
    while (query.Next())
        stamp = query.Text(0);
    return stamp;
}

void TDataBaseDataModule::GetClubAddressIds(int clubId, int& countryId, int& cityId) {
    TDatabaseQuery query(
        m_engine,
        QStringLiteral("SELECT address_country, address_city FROM tblClub WHERE clubid=?"),
        {clubId});
    countryId = -1;
    cityId = -1;
    while (query.Next()) {
        countryId = query.Int(0);
        cityId = query.Int(1);
    }
}
