// The names of the parameter store's records and of their choice options.
//
// A ParamId is the TextId of the record's label and a Choice holds the TextId
// of its option, so each name here is a text's name (text_ids.h, generated
// from the master text file): a record or option whose text is renamed or
// dropped stops the build. The English text is given after each. Code
// compares and sets parameters through these names, never through numbers.
#pragma once
#include "text_ids.h"
#include <array>
#include <cstdint>

using ParamId = uint32_t;

// ---- records, in the order of the ParamDescriptorTable ----

constexpr ParamId ParamIdStoredResults = Text::StoredResults;                 // STORED RESULTS
constexpr ParamId ParamIdStoredSetups = Text::StoredSetups;                   // STORED SETUPS
constexpr ParamId ParamIdSaveSetup = Text::SaveSetup;                         // Save setup
constexpr ParamId ParamIdStart = Text::Start;                                 // Start
constexpr ParamId ParamIdResultName = Text::ResultName;                       // RESULT NAME
constexpr ParamId ParamIdSetupName = Text::SetupName;                         // SETUP NAME
constexpr ParamId ParamIdSave = Text::Save;                                   // SAVE
constexpr ParamId ParamIdCancel = Text::Cancel;                               // CANCEL
constexpr ParamId ParamIdOk = Text::Ok;                                       // OK
constexpr ParamId ParamIdPcControl = Text::PcControl;                         // PC CONTROL
constexpr ParamId ParamIdGeneralSettings = Text::GeneralSettings;             // GENERAL SETTINGS
constexpr ParamId ParamIdLoadDemoResults = Text::LoadDemoResults;             // LOAD DEMO RESULTS
constexpr ParamId ParamIdLoadFactoryDefaults = Text::LoadFactoryDefaults;     // LOAD FACTORY DEFAULTS
constexpr ParamId ParamIdUpgrade = Text::Upgrade;                             // UPGRADE
constexpr ParamId ParamIdAbout = Text::About;                                 // ABOUT
constexpr ParamId ParamIdSetCalibrationDate = Text::SetCalibrationDate;       // SET CALIBRATION DATE
constexpr ParamId ParamIdOperatorsName = Text::OperatorsName;                 // OPERATOR'S NAME
constexpr ParamId ParamIdDateTime = Text::DateTime;                           // DATE-TIME
constexpr ParamId ParamIdTime = Text::Time;                                   // TIME
constexpr ParamId ParamIdStartTime = Text::StartTime;                         // START TIME
constexpr ParamId ParamIdDuration = Text::Duration;                           // DURATION
constexpr ParamId ParamIdPowerOffTime = Text::PowerOffTime;                   // POWER OFF TIME
constexpr ParamId ParamIdLightOffTime = Text::LightOffTime;                   // LIGHT OFF TIME
constexpr ParamId ParamIdKeyBeep = Text::KeyBeep;                             // KEY BEEP
constexpr ParamId ParamIdSaveWarning = Text::SaveWarning;                     // SAVE WARNING
constexpr ParamId ParamIdLowBattBeep = Text::LowBattBeep;                     // LOW BATT BEEP
constexpr ParamId ParamIdLanguage = Text::Language;                           // LANGUAGE
constexpr ParamId ParamIdBatteryManager = Text::BatteryManager;               // BATTERY MANAGER
constexpr ParamId ParamIdServiceFunction = Text::ServiceFunction;             // SERVICE FUNCTION
constexpr ParamId ParamIdStartServiceFunction = Text::StartServiceFunction;   // START SERVICE FUNCTION
constexpr ParamId ParamIdSerialNumber = Text::SerialNumber;                   // Serial number
constexpr ParamId ParamIdSoftwareVersion = Text::SoftwareVersion;             // Software version
constexpr ParamId ParamIdSlaveSerialNum = Text::SlaveSerialNum;               // Slave serial num
constexpr ParamId ParamIdSlaveSwVersion = Text::SlaveSwVersion;               // Slave SW version
constexpr ParamId ParamIdSlaveType = Text::SlaveType;                         // SLAVE TYPE
constexpr ParamId ParamIdActiveBridge = Text::ActiveBridge;                   // ACTIVE BRIDGE
constexpr ParamId ParamIdMeasuringMode = Text::MeasuringMode;                 // MEASURING MODE
constexpr ParamId ParamIdBlankSoftKey = Text::BlankSoftKey;                   // blank soft-key slot
constexpr ParamId ParamIdBlankRow = Text::BlankRow;                           // blank form row
constexpr ParamId ParamIdMeas = Text::Meas;                                   // Meas
constexpr ParamId ParamIdMode = Text::Mode;                                   // MODE
constexpr ParamId ParamIdRange = Text::Range;                                 // RANGE
constexpr ParamId ParamIdPulse = Text::Pulse;                                 // PULSE
constexpr ParamId ParamIdGain = Text::Gain;                                   // GAIN
constexpr ParamId ParamIdPvUnit = Text::PvUnit;                               // PV UNIT
constexpr ParamId ParamIdPvf = Text::Pvf;                                     // PVF
constexpr ParamId ParamIdVop = Text::Vop;                                     // VOP, %
constexpr ParamId ParamIdV = Text::V;                                         // V, m/us
constexpr ParamId ParamIdVHalf = Text::VHalf;                                 // V/2, m/us
constexpr ParamId ParamIdZoom = Text::Zoom;                                   // ZOOM
constexpr ParamId ParamIdCable = Text::Cable;                                 // CABLE
constexpr ParamId ParamIdPvfLoaded = Text::PvfLoaded;                         // PVF, loaded cable
constexpr ParamId ParamIdVopLoaded = Text::VopLoaded;                         // VOP, loaded cable
constexpr ParamId ParamIdVLoaded = Text::VLoaded;                             // V, loaded cable
constexpr ParamId ParamIdVHalfLoaded = Text::VHalfLoaded;                     // V/2, loaded cable
constexpr ParamId ParamIdSetupType = Text::SetupType;                         // SETUP TYPE
constexpr ParamId ParamIdCableType = Text::CableType;                         // CABLE TYPE
constexpr ParamId ParamIdSmooth = Text::Smooth;                               // SMOOTH
constexpr ParamId ParamIdCableDiameter = Text::CableDiameter;                 // CABLE DIAMETER, mm
constexpr ParamId ParamIdCableResistance = Text::CableResistance;             // CABLE RESISTANCE, Ohm/km
constexpr ParamId ParamIdCableTemperature = Text::CableTemperature;           // CABLE TEMPERATURE, C
constexpr ParamId ParamIdCableLength = Text::CableLength;                     // CABLE LENGTH, m
constexpr ParamId ParamIdCableCapacitance = Text::CableCapacitance;           // CABLE CAPACITANCE, nF/km
constexpr ParamId ParamIdCableGndCapac = Text::CableGndCapac;                 // CABLE GND CAPAC, nF/km
constexpr ParamId ParamIdCableResistance20C = Text::CableResistance20C;       // CABLE RESISTANCE 20C, Ohm/km
constexpr ParamId ParamIdCableConductor = Text::CableConductor;               // CABLE CONDUCTOR
constexpr ParamId ParamIdCableInsulation = Text::CableInsulation;             // CABLE INSULATION
constexpr ParamId ParamIdEdit = Text::Edit;                                   // EDIT
constexpr ParamId ParamIdUser = Text::User;                                   // USER
constexpr ParamId ParamIdStd = Text::Std;                                     // STD
constexpr ParamId ParamIdUseTavil = Text::UseTavil;                           // USE TAVIL
constexpr ParamId ParamIdZ = Text::Z;                                         // Z

// The velocity in its four representations for each of the two cable kinds.
constexpr std::array<ParamId, 8> VelocityParamIds = {ParamIdPvf,       ParamIdVop,       ParamIdV,       ParamIdVHalf,
                                                     ParamIdPvfLoaded, ParamIdVopLoaded, ParamIdVLoaded, ParamIdVHalfLoaded};

// ---- choice options ----

// POWER OFF TIME and LIGHT OFF TIME
constexpr uint32_t OptOffTimeOff = Text::OffTimeOff;       // OFF
constexpr uint32_t OptOffTime5Min = Text::OffTime5Min;     // 5 min
constexpr uint32_t OptOffTime15Min = Text::OffTime15Min;   // 15 min
constexpr uint32_t OptOffTime60Min = Text::OffTime60Min;   // 60 min

// LANGUAGE (each language's own name)
constexpr uint32_t OptLanguageEnglish = Text::LanguageEnglish;   // ENGLISH
constexpr uint32_t OptLanguageRussian = Text::LanguageRussian;   // RUSSIAN
constexpr uint32_t OptLanguageGerman = Text::LanguageGerman;     // DEUTSCH
constexpr uint32_t OptLanguageFrench = Text::LanguageFrench;     // FRENCH

// SLAVE TYPE
constexpr uint32_t OptSlaveTypeNone = Text::SlaveTypeNone;         // NONE
constexpr uint32_t OptSlaveTypeMorvexs = Text::SlaveTypeMorvexs;   // MORVEXS
constexpr uint32_t OptSlaveTypeTavil = Text::SlaveTypeTavil;       // TAVIL

// ACTIVE BRIDGE
constexpr uint32_t OptActiveBridgeNoiseProtected = Text::ActiveBridgeNoiseProtected;     // NOISE PROTECTED
constexpr uint32_t OptActiveBridgeHighSensitivity = Text::ActiveBridgeHighSensitivity;   // HIGH SENSITIVITY

// MEASURING MODE
constexpr uint32_t OptMeasuringModeTdr = Text::MeasuringModeTdr;
constexpr uint32_t OptMeasuringModeDcVoltage = Text::MeasuringModeDcVoltage;
constexpr uint32_t OptMeasuringModeAcVoltage = Text::MeasuringModeAcVoltage;
constexpr uint32_t OptMeasuringModeLoopResistance = Text::MeasuringModeLoopResistance;
constexpr uint32_t OptMeasuringModeInsulation = Text::MeasuringModeInsulation;
constexpr uint32_t OptMeasuringModeCapacitance = Text::MeasuringModeCapacitance;
constexpr uint32_t OptMeasuringModeResistiveBalance = Text::MeasuringModeResistiveBalance;
constexpr uint32_t OptMeasuringModeCapacitiveBalance = Text::MeasuringModeCapacitiveBalance;
constexpr uint32_t OptMeasuringModeRfl3Wire = Text::MeasuringModeRfl3Wire;
constexpr uint32_t OptMeasuringModeRfl4Wire = Text::MeasuringModeRfl4Wire;
constexpr uint32_t OptMeasuringModeRflSeparatePair = Text::MeasuringModeRflSeparatePair;
constexpr uint32_t OptMeasuringModeOpenLocation = Text::MeasuringModeOpenLocation;
constexpr uint32_t OptMeasuringModeLongitudinalBalance = Text::MeasuringModeLongitudinalBalance;
constexpr uint32_t OptMeasuringModeNoise = Text::MeasuringModeNoise;
constexpr uint32_t OptMeasuringModePowerInfluence = Text::MeasuringModePowerInfluence;
constexpr uint32_t OptMeasuringModeSignalLevel = Text::MeasuringModeSignalLevel;
constexpr uint32_t OptMeasuringModeAttenuation = Text::MeasuringModeAttenuation;
constexpr uint32_t OptMeasuringModeReturnLoss = Text::MeasuringModeReturnLoss;
constexpr uint32_t OptMeasuringModeImpedance = Text::MeasuringModeImpedance;
constexpr uint32_t OptMeasuringModeLoadCoilDetection = Text::MeasuringModeLoadCoilDetection;
constexpr uint32_t OptMeasuringModeSpectrum = Text::MeasuringModeSpectrum;
constexpr uint32_t OptMeasuringModeDcCurrent = Text::MeasuringModeDcCurrent;
constexpr uint32_t OptMeasuringModeToneGenerator = Text::MeasuringModeToneGenerator;
constexpr uint32_t OptMeasuringModeAutoTest = Text::MeasuringModeAutoTest;
constexpr uint32_t OptMeasuringModePairIdentification = Text::MeasuringModePairIdentification;
constexpr uint32_t OptMeasuringModeDataTransfer = Text::MeasuringModeDataTransfer;
constexpr uint32_t OptMeasuringModeSoakTest = Text::MeasuringModeSoakTest;
constexpr uint32_t OptMeasuringModeBridge = Text::MeasuringModeBridge;
constexpr uint32_t OptMeasuringModeRflKnownLength = Text::MeasuringModeRflKnownLength;
constexpr uint32_t OptMeasuringModeRflHighResistance = Text::MeasuringModeRflHighResistance;

// MODE
constexpr uint32_t OptModeL1Continuous = Text::ModeL1Continuous;     // L1 CONTINUOUS
constexpr uint32_t OptModeL2Continuous = Text::ModeL2Continuous;     // L2 CONTINUOUS
constexpr uint32_t OptModeL1Individual = Text::ModeL1Individual;     // L1 INDIVIDUAL
constexpr uint32_t OptModeL2Individual = Text::ModeL2Individual;     // L2 INDIVIDUAL
constexpr uint32_t OptModeL1LongTime = Text::ModeL1LongTime;         // L1 LONG TIME
constexpr uint32_t OptModeL2LongTime = Text::ModeL2LongTime;         // L2 LONG TIME
constexpr uint32_t OptModeL1AndL2 = Text::ModeL1AndL2;               // L1 & L2
constexpr uint32_t OptModeL1MinusL2 = Text::ModeL1MinusL2;           // L1 - L2
constexpr uint32_t OptModeXtalk = Text::ModeXtalk;                   // XTALK
constexpr uint32_t OptModeL1AndMemory = Text::ModeL1AndMemory;       // L1 & MEMORY
constexpr uint32_t OptModeL1MinusMemory = Text::ModeL1MinusMemory;   // L1 - MEMORY

// RANGE
constexpr uint32_t OptRange32000m = Text::Range32000m;
constexpr uint32_t OptRange16000m = Text::Range16000m;
constexpr uint32_t OptRange6400m = Text::Range6400m;
constexpr uint32_t OptRange3200m = Text::Range3200m;
constexpr uint32_t OptRange1600m = Text::Range1600m;
constexpr uint32_t OptRange640m = Text::Range640m;
constexpr uint32_t OptRange320m = Text::Range320m;
constexpr uint32_t OptRange160m = Text::Range160m;
constexpr uint32_t OptRange64m = Text::Range64m;
constexpr uint32_t OptRange32m = Text::Range32m;
constexpr uint32_t OptRange16m = Text::Range16m;

// PULSE
constexpr uint32_t OptPulse330us = Text::Pulse330us;
constexpr uint32_t OptPulse6us = Text::Pulse6us;
constexpr uint32_t OptPulse3us = Text::Pulse3us;
constexpr uint32_t OptPulse1us = Text::Pulse1us;
constexpr uint32_t OptPulse600ns = Text::Pulse600ns;
constexpr uint32_t OptPulse300ns = Text::Pulse300ns;
constexpr uint32_t OptPulse100ns = Text::Pulse100ns;
constexpr uint32_t OptPulse60ns = Text::Pulse60ns;
constexpr uint32_t OptPulse30ns = Text::Pulse30ns;
constexpr uint32_t OptPulse10ns = Text::Pulse10ns;
constexpr uint32_t OptPulse6ns = Text::Pulse6ns;
constexpr uint32_t OptPulse3ns = Text::Pulse3ns;

// GAIN
constexpr uint32_t OptGain90dB = Text::Gain90dB;
constexpr uint32_t OptGain84dB = Text::Gain84dB;
constexpr uint32_t OptGain78dB = Text::Gain78dB;
constexpr uint32_t OptGain72dB = Text::Gain72dB;
constexpr uint32_t OptGain66dB = Text::Gain66dB;
constexpr uint32_t OptGain60dB = Text::Gain60dB;
constexpr uint32_t OptGain54dB = Text::Gain54dB;
constexpr uint32_t OptGain48dB = Text::Gain48dB;
constexpr uint32_t OptGain42dB = Text::Gain42dB;
constexpr uint32_t OptGain36dB = Text::Gain36dB;
constexpr uint32_t OptGain30dB = Text::Gain30dB;
constexpr uint32_t OptGain24dB = Text::Gain24dB;
constexpr uint32_t OptGain18dB = Text::Gain18dB;
constexpr uint32_t OptGain12dB = Text::Gain12dB;
constexpr uint32_t OptGain6dB = Text::Gain6dB;
constexpr uint32_t OptGain0dB = Text::Gain0dB;

// PV UNIT: the options are the labels of the velocity records they show
constexpr uint32_t OptPvUnitVHalf = ParamIdVHalf;   // V/2
constexpr uint32_t OptPvUnitVop = ParamIdVop;       // VOP
// Units of the other two records, which the list does not offer
constexpr uint32_t OptPvUnitPvf = ParamIdPvf;   // PVF
constexpr uint32_t OptPvUnitV = ParamIdV;       // V

// ZOOM
constexpr uint32_t OptZoom5x = Text::Zoom5x;
constexpr uint32_t OptZoom2x5 = Text::Zoom2x5;   // 2.5x
constexpr uint32_t OptZoomOff = Text::Off;

// CABLE
constexpr uint32_t OptCableNonLoaded = Text::CableNonLoaded;   // NON-LOADED
constexpr uint32_t OptCableLoaded = Text::CableLoaded;         // LOADED

// SETUP TYPE
constexpr uint32_t OptSetupTypeSetup = Text::SetupTypeSetup;                 // SETUP
constexpr uint32_t OptSetupTypePropVelocity = Text::SetupTypePropVelocity;   // PROP VELOCITY
constexpr uint32_t OptSetupTypeCable = Text::SetupTypeCable;                 // CABLE

// SMOOTH
constexpr uint32_t OptSmooth10 = Text::Smooth10;
constexpr uint32_t OptSmooth9 = Text::Smooth9;
constexpr uint32_t OptSmooth8 = Text::Smooth8;
constexpr uint32_t OptSmooth7 = Text::Smooth7;
constexpr uint32_t OptSmooth6 = Text::Smooth6;
constexpr uint32_t OptSmooth5 = Text::Smooth5;
constexpr uint32_t OptSmooth4 = Text::Smooth4;
constexpr uint32_t OptSmooth3 = Text::Smooth3;
constexpr uint32_t OptSmooth2 = Text::Smooth2;
constexpr uint32_t OptSmooth1 = Text::Smooth1;
constexpr uint32_t OptSmoothOff = Text::Off;

// CABLE CONDUCTOR
constexpr uint32_t OptCableConductorCu = Text::CableConductorCu;
constexpr uint32_t OptCableConductorAl = Text::CableConductorAl;

// CABLE INSULATION
constexpr uint32_t OptCableInsulationPe = Text::CableInsulationPe;                                     // PE
constexpr uint32_t OptCableInsulationPaper = Text::CableInsulationPaper;                               // PAPER
constexpr uint32_t OptCableInsulationVollPe = Text::CableInsulationVollPe;                             // VollPE
constexpr uint32_t OptCableInsulationVollPeGefuellt = Text::CableInsulationVollPeGefuellt;             // VollPEgefüllt
constexpr uint32_t OptCableInsulationPapierLagen = Text::CableInsulationPapierLagen;                   // PapierLagen
constexpr uint32_t OptCableInsulationPapierBuendel = Text::CableInsulationPapierBuendel;               // PapierBündel
constexpr uint32_t OptCableInsulationZellPe = Text::CableInsulationZellPe;                             // ZellPE
constexpr uint32_t OptCableInsulationFoamSkinPeGefuellt = Text::CableInsulationFoamSkinPeGefuellt;     // FoamSkinPEgefüllt
constexpr uint32_t OptCableInsulationVollPeTragseilkabel = Text::CableInsulationVollPeTragseilkabel;   // VollPETragseilkabel

// Z
constexpr uint32_t OptZ93Ohm = Text::Z93Ohm;
constexpr uint32_t OptZ75Ohm = Text::Z75Ohm;
constexpr uint32_t OptZ50Ohm = Text::Z50Ohm;
