// The filters browser's model.
#include "QVNDStylesModelAdapter.h"

QVNDStylesModelAdapter::QVNDStylesModelAdapter(QObject* parent) : QVNDModelAdapter(parent) {}

QVNDStylesModelAdapter::~QVNDStylesModelAdapter() = default;
