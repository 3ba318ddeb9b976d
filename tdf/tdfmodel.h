// The whole trace model in one include: trace objects, instances, static model and factory.
#ifndef WCET_TDF_TDFMODEL_H
#define WCET_TDF_TDFMODEL_H

#include "tdf_db.h"
#include "tdfdelete.h"
#include "tdffactory.h"
#include "tdfinstance.h"
#include "tdfloop.h"
#include "tdfmessage.h"
#include "tdfobject.h"
#include "tdftextobjects.h"
#include "tdfthread.h"

#endif
