// The widget set's whole-number line edit.
#include "ZarvoIntLineEditBase.h"

#include <QIntValidator>

#include <climits>

// Limits typed text to a whole-number range that lives only in the validator, which is a child of
// the edit; the range getters read it back from there. Text set by code is not checked.
ZarvoIntLineEditBase::ZarvoIntLineEditBase(QWidget* parent)
    : QLineEdit(parent), fValidator(new QIntValidator(0, INT_MAX, this)) {
  setValidator(fValidator);
}

ZarvoIntLineEditBase::~ZarvoIntLineEditBase() = default;

void ZarvoIntLineEditBase::setRange(int minimum, int maximum) { fValidator->setRange(minimum, maximum); }
int ZarvoIntLineEditBase::minimum() const { return fValidator->bottom(); }
int ZarvoIntLineEditBase::maximum() const { return fValidator->top(); }
