/*
 * Wraps a TDatabaseTransaction on the store's engine; Commit hands on to it.
 */
#include "store/StoreTransaction.h"

#include "store/DataBaseDataModule.h"

TStoreTransaction::TStoreTransaction(TDataBaseDataModule& store) : m_transaction(store.m_engine) {}

void TStoreTransaction::Commit() {
    m_transaction.Commit();
}
