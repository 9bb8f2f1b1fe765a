#!/usr/bin/python3
# Decodes SMS-SUBMIT PDUs with python3-gammu, an encoder independent of ours.
# Input: a JSON list of hex PDUs (each with its service-centre part).
# Output: a JSON list of the decoded fields, or {"error": text} per PDU.
import json
import sys

import gammu

out = []
for pdu in json.load(open(sys.argv[1])):
    try:
        d = gammu.DecodePDU(bytes.fromhex(pdu), SMSC=True)
        udh = d.get('UDH') or {}
        out.append({
            'Number': d.get('Number'),
            'Text': d.get('Text') or '',
            'Coding': d.get('Coding'),
            'Class': d.get('Class'),
            'SMSC': (d.get('SMSC') or {}).get('Number') or '',
            'UDHType': udh.get('Type'),
            'ID16bit': udh.get('ID16bit'),
            'PartNumber': udh.get('PartNumber'),
            'AllParts': udh.get('AllParts'),
        })
    except Exception as e:  # a PDU gammu refuses is a failed case
        out.append({'error': str(e)})
json.dump(out, open(sys.argv[2], 'w'))
