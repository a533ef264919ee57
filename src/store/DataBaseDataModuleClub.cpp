#include "store/DataBaseDataModule.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"

// The club row's own address ids, read straight from tblClub: GetClub joins the city and
// country and gives their names.

void TDataBaseDataModule::GetClubAddressIds(int clubId, int& cityId, int& countryId) {
    TDatabaseQuery query(
        *m_engine,
        QStringLiteral("SELECT address_country, address_city FROM tblClub WHERE clubid=? "
                       "ORDER BY clubid"),
        {clubId});
    countryId = -1;
    cityId = -1;
    while (query.Next()) {
        countryId = query.Int(0);
        cityId = query.Int(1);
    }
}
