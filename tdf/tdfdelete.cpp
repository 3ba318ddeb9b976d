// Deletions of one instance and of all instances.
#include "tdfdelete.h"

#include "tdfinstance.h"

// Each concrete deletion sets its own kind in `type_` and overrides one cast to return itself,
// while the shared base leaves the kind alone.
TDFInstanceDeleteAbstract::TDFInstanceDeleteAbstract() = default;

TDFInstanceDelete::TDFInstanceDelete() { type_ = TDF_INSTANCE_DELETE; }

TDFInstanceDelete* TDFInstanceDelete::toInstanceDelete() { return this; }

TDFInstanceDeleteAll::TDFInstanceDeleteAll() { type_ = TDF_INSTANCE_DELETE_ALL; }

// `instances_` may still be null here, which delete accepts.
TDFInstanceDeleteAll::~TDFInstanceDeleteAll() { delete instances_; }

TDFInstanceDeleteAll* TDFInstanceDeleteAll::toInstanceDeleteAll() { return this; }
